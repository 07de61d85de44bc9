// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preferences the program keeps beside the document: the language of every word, the user's
// decimal separator and the serial port. What the user edits (the image, its band, its file and
// history) is the document's.

#include <cstdint>
#include <string_view>

#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

// The name a document without a file is offered under when it is first saved.
inline constexpr std::string_view UntitledPath = "Untitled";

struct ProgramState {
    std::uint8_t LanguageFlag = 1;  // 1 Chinese, 0 English
    char decimal = '.';             // the user's decimal separator
    std::uint8_t PortNumber = 1;    // the serial port COMn

    Language language() const { return LanguageOfFlag(LanguageFlag); }
    DisplayLocale locale() const { return {language(), decimal}; }
};

// The stored "Language" setting as a flag: empty or absent gives 1 (Chinese); otherwise the
// number the text begins with, where only 1 means Chinese and anything else English.
std::uint8_t LanguageFlagFromStored(std::string_view stored);

// The preferences a start begins with: the stored language, the user's separator, port COM1.
ProgramState StartingPreferences(std::string_view storedLanguage, char decimal);

// The image a fresh start holds: the default image with band 0 (400..480 MHz) applied.
MemoryImage FreshImage();

}  // namespace velquor
