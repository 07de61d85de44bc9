// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/display_locale.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velquor {

// Turns numbers into texts and back with a decimal separator given by the caller, and rounds
// halves to even. FormatScaled works in integers only, so no digit is lost to binary fractions.
// The two readers differ in strictness: LeadingNumber stops at the first character that does not
// fit, while ParseLocaleNumber refuses the whole text. Both gather the accepted characters with
// '.' as the point before calling strtod.
std::string FormatScaled(std::int64_t units, int decimals, char decimal) {
    const bool negative = units < 0;
    // Negating after the cast to unsigned also covers the smallest int64, whose magnitude has no
    // signed form.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        text += decimal;
        // Restores leading zeros: 44600625 with 5 decimals leaves 625, which is padded to 00625.
        text += std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

std::string FormatShortest(double value, char decimal) {
    char buffer[64];
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as 0.3; %g also drops
    // trailing zeros.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    for (char& ch : text)
        if (ch == '.') ch = decimal;
    return text;
}

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            number += ch;
            digits = true;
        } else if (ch == '.' && !point) {
            number += ch;
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number. A second point merely ends one: "1.2.3" reads as 1.2.
    if (!digits) return 0.0;
    return std::strtod(number.c_str(), nullptr);
}

std::optional<double> ParseLocaleNumber(std::string_view text, char decimal) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    std::string number;
    bool digits = false, point = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            number += ch;
            digits = true;
        } else if ((ch == '-' || ch == '+') && i == begin) {
            number += ch;
        } else if (ch == decimal && !point) {
            number += '.';
            point = true;
        } else if (ch == ',' && decimal != ',' && !point && digits) {
            // digit-group separator of a '.' locale
        } else {
            return std::nullopt;
        }
    }
    // Catches texts such as "-" or "." that pass the loop without a digit.
    if (!digits) return std::nullopt;
    return std::strtod(number.c_str(), nullptr);
}

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless changed.
    const int mode = std::fegetround();
    // Halves go to the even side: 2.5 gives 2 and 3.5 gives 4. The caller's mode is restored
    // afterwards.
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return r;
}

}  // namespace velquor
