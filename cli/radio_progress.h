// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress of every radio on stderr, one line each. On a terminal the lines are redrawn in
// place (a single radio's bar as it always was); they are ended before anything else is printed
// and drawn anew below it. Without a terminal a single radio shows none, and several show a line
// per radio at each quarter of the way.

#include <cstddef>
#include <string>
#include <vector>

namespace velquor::cli {

class Progress {
public:
    Progress(std::vector<std::string> labels, bool enabled);

    void show(std::size_t i, int value, int maximum, const std::string& text);
    void end();

private:
    void showWithoutTerminal(std::size_t i, int value, int maximum, const std::string& text);

    std::vector<std::string> labels_;
    bool enabled_;
    bool terminal_;
    bool open_ = false;
    std::vector<std::string> lines_;
    std::vector<int> quarters_;
};

}  // namespace velquor::cli
