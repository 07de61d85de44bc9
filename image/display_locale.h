// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two inputs every user-visible text depends on: the language (LanguageFlag: 1 Chinese,
// 0 English) and the decimal separator of the user's number format. Both are passed explicitly;
// the codecs read no globals. The words of each language live in the catalogue (catalogue.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquor {

enum class Language : std::uint8_t { English = 0, Chinese = 1 };

inline constexpr std::uint8_t LanguageFlagOf(Language l) {
    return static_cast<std::uint8_t>(l);
}
inline constexpr Language LanguageOfFlag(std::uint8_t flag) {
    return flag == 1 ? Language::Chinese : Language::English;
}

struct DisplayLocale {
    Language language = Language::Chinese;
    char decimal = '.';  // '.' or ',' as the user's number format has it
};

// Number texts ------------------------------------------------------------------------------

// An integer count of 10^-decimals units as a fixed-point text: (44600625, 5) -> "446.00625".
std::string FormatScaled(std::int64_t units, int decimals, char decimal);

// A value in its shortest decimal form (400, 136.5), the way the band texts write limits.
std::string FormatShortest(double value, char decimal);

// Reads the longest leading decimal number of a text with '.' as the decimal point: leading blanks
// skipped, an optional sign, digits, one point and digits. A text without a number reads as 0.
double LeadingNumber(std::string_view text);

// Converts a whole text by the user's number format: blanks around it allowed, the locale's
// decimal separator, and (in a '.' locale) ',' as a digit-group separator that is skipped.
// Returns nothing when the text is no number in that format.
std::optional<double> ParseLocaleNumber(std::string_view text, char decimal);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

}  // namespace velquor
