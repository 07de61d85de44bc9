// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers on the command line are read as people write them: decimal digits only. The option
// parser alone would read "010" as octal 8 and "0x10" as 16, and a channel number typed with a
// leading zero would quietly land somewhere else. Include after <CLI/CLI.hpp>.

#include <algorithm>
#include <string>

#include "image/shown_text.h"

namespace velquor::cli {

// Every numeric option of velquor-cli and the virtual radio goes through this check before it is
// converted: "010" becomes 10, and anything but digits ("0x10", "1e2", "+5", " 5", "5x", "-1",
// "") is refused as not a number.
inline CLI::Validator DecimalNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits)
                return "\"" + ShownName(text) +
                       "\" is not a number: write it in decimal digits (0-9)";
            // Leading zeros dropped, so that no later step reads the number as octal.
            text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
            return {};
        },
        // No words in --help: the option's own text says what the number is.
        std::string(), "decimal digits");
}

}  // namespace velquor::cli
