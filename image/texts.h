// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The product's name and version as the program shows them.

#include <string_view>

namespace velquor {

// The product name, used as the title of most message boxes in both languages.
inline constexpr std::string_view ProductName = "Velquor";
inline constexpr std::string_view VersionText = "1.03";

}  // namespace velquor
