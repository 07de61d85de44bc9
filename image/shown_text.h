// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names this program did not choose — file and folder names, the names of channel plans taken
// from their files, ports — may hold anything a file system allows: a line break that would split
// a message in two, an escape sequence that would move a terminal's cursor, bytes that are not
// UTF-8 at all. Messages show them escaped, as the values of a CSV file are shown, and a path too
// long for a line cut in the middle, so that its start and its file name stay readable. The
// window and every verb of the command line put names into messages through these two.

#include <cstddef>
#include <string>
#include <string_view>

namespace velquor {

// The name with tab, carriage return and line feed as \t, \r, \n, every other control character
// (0x00..0x1F, 0x7F) as \xNN, and every byte that does not belong to a valid UTF-8 character as
// \xNN. Everything else, Chinese included, stays as it is.
std::string ShownName(std::string_view name);

// A path as ShownName shows it; when that is longer than most characters, its first third and
// the rest of its end with "…" between them, most characters in all.
inline constexpr std::size_t ShownPathMost = 120;
std::string ShownPath(std::string_view path, std::size_t most = ShownPathMost);

}  // namespace velquor
