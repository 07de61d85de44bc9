// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered message texts of the program. Each number holds the English text; the Chinese
// text lives at the number + 1000, so a lookup takes id + 1000 * LanguageFlag. The texts
// themselves are words of the catalogue (image/catalogue.h).

#include <string_view>

#include "image/display_locale.h"

namespace velquor {

namespace text_id {
inline constexpr int EmbeddedMessage = 1107;    // "Embedded Message"
inline constexpr int Close = 1135;              // "&Close"
inline constexpr int NoTone = 1137;             // "None"
inline constexpr int Ok = 1156;                 // "&OK"
inline constexpr int IncorrectFileType = 1319;  // "Incorrect File Type."
inline constexpr int FileModified = 1320;       // "File has been modified, save it now?"
inline constexpr int AllDataCleared = 1322;     // "All data will be cleared."
inline constexpr int Alert = 1495;              // "Alert!"
inline constexpr int FrequencyOutOfRange = 1654;
inline constexpr int Caution = 1655;
}  // namespace text_id

// The text stored under a resource number (English ids 1xxx, Chinese ids 2xxx); "" when unknown.
std::string_view ResourceString(int number);

// The text of id in the given language: the string at id + 1000 * LanguageFlag.
std::string_view ResourceText(int id, Language language);

// The product name, used as the title of most message boxes in both languages.
inline constexpr std::string_view ProductName = "Velquor";
inline constexpr std::string_view VersionText = "1.03";

}  // namespace velquor
