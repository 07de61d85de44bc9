// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/diff_verb.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/report.h"
#include "image/image_diff.h"

namespace velquor::cli {

namespace {
// An unusable input gives 2 here, not the 1 other verbs return, because 1 already means different.
constexpr int kSame = 0, kDifferent = 1, kTrouble = 2;
}

int RunDiff(const std::string& before, const std::string& after) {
    const auto a = LoadImage(before);
    if (!a) return kTrouble;
    const auto b = LoadImage(after);
    if (!b) return kTrouble;
    const auto differences = DiffImages(*a, *b);
    for (const auto& d : differences) std::cout << d.text << '\n';
    std::cout.flush();
    // Tested after the flush, since buffered lines may fail only then; a cut-off listing must not
    // end as same or different.
    if (!std::cout) return FailOutput(std::string("standard output: ") + std::strerror(errno));
    return differences.empty() ? kSame : kDifferent;
}

}  // namespace velquor::cli
