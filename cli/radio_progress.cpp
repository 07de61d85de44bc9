// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_progress.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

namespace velquor::cli {

// Draws one bar line per label on stderr and updates it as numbers come in. show() stores the new
// line, then takes one of three ways: a quarter report without a terminal, a carriage return for a
// single label, or cursor movement inside a block for several. The shared open_ tells whether a
// bar or block is on screen; end() clears it, so the next show() draws a block afresh.
Progress::Progress(std::vector<std::string> labels, bool enabled)
    : labels_(std::move(labels)),
      enabled_(enabled),
      terminal_(::isatty(STDERR_FILENO) != 0),
      lines_(labels_.size()),
      quarters_(labels_.size(), -1) {}

void Progress::show(std::size_t i, int value, int maximum, const std::string& text) {
    if (!enabled_) return;
    constexpr int width = 40;
    // Clamped so that neither string length below goes negative: 64 of 128 gives 20 marks, 150 of
    // 128 stays at 40.
    const int filled = maximum > 0 ? std::clamp(value * width / maximum, 0, width) : 0;
    const std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(width - filled), '.') + "] ";
    const std::string label = labels_.size() > 1 ? labels_[i] + " " : std::string();
    lines_[i] = label + bar + text;
    if (!terminal_) {
        showWithoutTerminal(i, value, maximum, text);
        return;
    }
    if (labels_.size() == 1) {
        std::cerr << '\r' << lines_[0] << "\x1b[K" << std::flush;
        open_ = true;
        return;
    }
    if (!open_) {
        // Radios not heard from yet get an empty row, which holds their place for the cursor
        // movement below.
        for (const auto& line : lines_) std::cerr << line << "\x1b[K\n";
        open_ = true;
    } else {
        const std::size_t up = lines_.size() - i;
        std::cerr << "\x1b[" << up << "A\r" << lines_[i] << "\x1b[K\x1b[" << up << "B\r";
    }
    std::cerr << std::flush;
}

void Progress::showWithoutTerminal(std::size_t i, int value, int maximum, const std::string& text) {
    if (labels_.size() == 1) return;
    // quarters_ starts at -1, so the first call prints even at quarter 0. 70 of 128 gives 2, and
    // nothing more is printed until 96 gives 3.
    const int quarter = maximum > 0 ? value * 4 / maximum : 0;
    if (quarter == quarters_[i]) return;
    quarters_[i] = quarter;
    std::cerr << labels_[i] << ": " << text << '\n';
}

void Progress::end() {
    if (open_ && labels_.size() == 1) std::cerr << '\n';
    open_ = false;
}

}  // namespace velquor::cli
