// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// velquor-cli diff A.tw B.tw: what changed from A to B, one line per difference on stdout. Exit
// status as diff has it: 0 the same, 1 different, 2 a file that cannot be used.

#include <string>

namespace velquor::cli {

int RunDiff(const std::string& before, const std::string& after);

}  // namespace velquor::cli
