// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/tones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "image/catalogue.h"

namespace velquor {

// Translates tones between three forms: the two-byte word of the image, the Tone value and the
// text shown in the grid. ToneFromWord and WordOfTone join the first two; DecodeToneWord and
// EncodeToneWord join word and text, so ToneText and ParseToneText both go by way of the word.
// Typed text first passes through NormalizeToneText, which bends it into a form ParseToneText
// reads, and EnterToneTextTold then compares the resulting tone with the original text. Nothing is
// kept between calls, but one entry must use the same locale throughout, because the decimal
// separator and the no-tone word depend on it.
std::string_view NoToneText(Language language) {
    return Text(Word::NoTone, language);
}

namespace {
// Each octal digit is three bits of the code: 023 is 19, which gives 0, 2 and 3 and the text
// D023N. Bits above the third digit are dropped, so callers pass 0..0777.
std::string DcsText(int code, char polarity) {
    std::string text = "D";
    text += static_cast<char>('0' + (code >> 6) % 8);
    text += static_cast<char>('0' + (code >> 3) % 8);
    text += static_cast<char>('0' + code % 8);
    text += polarity;
    return text;
}

constexpr int kDcsBase = 2048;  // the value of a DCS word is 2048 + the octal code
}  // namespace

// The order fixes the indexes: 0 no tone, 1..50 CTCSS, 51..155 normal DCS, 156..260 inverted, so a
// code's inverted entry stands 105 after its normal one.
std::vector<std::string> BuildToneList(const DisplayLocale& locale) {
    std::vector<std::string> list;
    list.reserve(ToneListSize);
    list.emplace_back(NoToneText(locale.language));
    for (int tenths : CtcssTenthsHz) list.push_back(FormatScaled(tenths, 1, locale.decimal));
    for (int code : DcsCodes) list.push_back(DcsText(code, 'N'));
    for (int code : DcsCodes) list.push_back(DcsText(code, 'I'));
    return list;
}

std::string DecodeToneWord(ToneWord word, const DisplayLocale& locale) {
    const int kind = word.high & 0xF0;
    // The low nibble of the high byte belongs to the value: low 9E, high 02 gives 2 * 256 + 158 =
    // 670, shown as 67.0.
    const int value = (word.high & 0x0F) * 256 + word.low;
    switch (kind) {
        case 0x00:
            return FormatScaled(value, 1, locale.decimal);
        case 0x20:
        case 0xA0:
            // Only 2048..2559 carries three octal digits; anything else is no DCS code we know.
            if (value < kDcsBase || value > kDcsBase + 0777) return "";
            return DcsText(value - kDcsBase, kind == 0x20 ? 'N' : 'I');
        case 0xF0:
            return std::string(NoToneText(locale.language));
        default:
            return "";
    }
}

namespace {
// The tone word of a text in the forms ParseToneText reads; false (word untouched) for any other.
bool EncodeToneWord(std::string_view text, const DisplayLocale& locale, ToneWord& word) {
    if (text.empty() || text == NoToneText(locale.language)) {
        word = {0xFF, 0xFF};
        return true;
    }
    if (text.front() == 'D') {
        if (text.size() != 5) return false;
        int code = 0;
        for (int i = 1; i <= 3; ++i) {
            if (text[i] < '0' || text[i] > '7') return false;
            code = code * 8 + (text[i] - '0');
        }
        if (text[4] != 'N' && text[4] != 'I') return false;
        const int value = code + kDcsBase;
        const std::uint8_t kind = text[4] == 'I' ? 0xA0 : 0x20;
        // value >> 8 is 8 or 9 here, so it fills only the low nibble and leaves the kind intact:
        // D023I gives 2067, stored as low 13, high A8.
        word.high = static_cast<std::uint8_t>(kind | (value >> 8));
        word.low = static_cast<std::uint8_t>(value & 0xFF);
        return true;
    }
    const auto hz = ParseLocaleNumber(text, locale.decimal);
    if (!hz) return false;
    const double tenths = RoundHalfEven(*hz * 10);
    // Twelve bits are left beside the kind nibble, so 409.5 Hz (4095) is the highest; 4096 would
    // spill into the kind.
    if (tenths < 0 || tenths > 0x0FFF) return false;
    const int value = static_cast<int>(tenths);
    word.high = static_cast<std::uint8_t>(value >> 8);
    word.low = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}
}  // namespace

namespace {
constexpr int kKindCtcss = 0x00, kKindDcsNormal = 0x20, kKindDcsInverted = 0xA0;
}  // namespace

Tone ToneFromWord(ToneWord word) {
    // Tested before the kind, since other words with high nibble F must become Unlisted and keep
    // their bits.
    if (word == ToneWord{0xFF, 0xFF}) return Tone::none();
    const int kind = word.high & 0xF0;
    const int value = (word.high & 0x0F) * 256 + word.low;
    if (kind == kKindCtcss) return Tone::ctcss(static_cast<std::uint16_t>(value));
    if ((kind == kKindDcsNormal || kind == kKindDcsInverted) && value >= kDcsBase &&
        value <= kDcsBase + 0777)
        return Tone::dcs(
            static_cast<std::uint16_t>(value - kDcsBase),
            kind == kKindDcsNormal ? Tone::Polarity::Normal : Tone::Polarity::Inverted);
    return Tone::unlisted(static_cast<std::uint16_t>(word.high << 8 | word.low));
}

ToneWord WordOfTone(const Tone& tone) {
    int kind = 0, value = tone.value;
    switch (tone.kind) {
        case Tone::Kind::None:
            return {0xFF, 0xFF};
        case Tone::Kind::Ctcss:
            kind = kKindCtcss;
            break;
        case Tone::Kind::Dcs:
            kind = tone.polarity == Tone::Polarity::Normal ? kKindDcsNormal : kKindDcsInverted;
            value += kDcsBase;
            break;
        case Tone::Kind::Unlisted:
            // Undoes the packing in ToneFromWord: 0xF012 goes back to low 12, high F0.
            return {static_cast<std::uint8_t>(tone.value & 0xFF),
                    static_cast<std::uint8_t>(tone.value >> 8)};
    }
    // The mask keeps the value out of the kind nibble; a CTCSS value above 4095 would lose its
    // upper bits.
    return {static_cast<std::uint8_t>(value & 0xFF),
            static_cast<std::uint8_t>(kind | ((value >> 8) & 0x0F))};
}

std::string ToneText(const Tone& tone, const DisplayLocale& locale) {
    return DecodeToneWord(WordOfTone(tone), locale);
}

bool ToneHasText(const Tone& tone) {
    // The text does not depend on the language here: only its emptiness counts.
    return !ToneText(tone, DisplayLocale{}).empty();
}

std::optional<Tone> ParseToneText(std::string_view text, const DisplayLocale& locale) {
    ToneWord word;
    if (!EncodeToneWord(text, locale, word)) return std::nullopt;
    return ToneFromWord(word);
}

std::optional<std::string> NormalizeToneText(std::string_view text, const DisplayLocale& locale) {
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        auto hz = ParseLocaleNumber(text, locale.decimal);
        if (!hz) hz = ParseLocaleNumber(text, '.');  // the editor's keys type a point in any locale
        if (!hz) return std::nullopt;
        // The radio family's editor reads the tone in single precision; 100.05 becomes 100.1.
        double v = static_cast<float>(*hz);
        if (v < 60.0) v = 60.0;
        // Both sides have been through single precision, so an entered 254.1 equals the limit
        // rather than passing it.
        if (v > static_cast<float>(254.1)) v = 254.1;
        return FormatScaled(std::llround(v * 10), 1, locale.decimal);
    }
    // Case matters: d023N is taken as no tone, not as a DCS code.
    if (text.empty() || text.front() != 'D') return std::string(NoToneText(locale.language));

    // The ceiling of 777 keeps the first digit octal and the text to three digits, which with the
    // terminator fill the four chars. D189 becomes 189, then 179, then 177.
    const double k = std::clamp(RoundHalfEven(LeadingNumber(text.substr(1))), 0.0, 777.0);
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(k));
    // A digit above 7 is no octal digit: the second, then the third, is lowered to 7.
    if (digits[1] > '7') digits[1] = '7';
    if (digits[2] > '7') digits[2] = '7';
    std::string result = "D";
    result += digits;
    result += text.back() == 'I' ? 'I' : 'N';
    return result;
}

std::optional<Tone> EnterToneText(std::string_view text, const DisplayLocale& locale) {
    const std::optional<std::string> normalized = NormalizeToneText(text, locale);
    if (!normalized) return std::nullopt;
    return ParseToneText(*normalized, locale);
}

namespace {

// True when the text, read literally, is the CTCSS tone: digits with at most one separator ('.'
// or the locale's), whose value is the tone's to the last digit.
bool IsCtcssExactly(std::string_view text, const Tone& tone, char decimal) {
    std::int64_t whole = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // At most six whole digits are read, leading zeros included, which bounds the sum for text
        // of any length.
        if (i >= 6) return false;
        whole = whole * 10 + (text[i] - '0');
    }
    if (i == 0) return false;
    int tenth = 0;
    if (i < text.size()) {
        if (text[i] != '.' && text[i] != decimal) return false;
        for (std::size_t k = i + 1; k < text.size(); ++k) {
            if (text[k] < '0' || text[k] > '9') return false;
            // Only the first decimal adds to the value; later ones must be zero, so 67.00 is exact
            // and 100.05 is not.
            if (k == i + 1)
                tenth = text[k] - '0';
            else if (text[k] != '0')
                return false;
        }
    }
    return whole * 10 + tenth == tone.value;
}

// True when the text is "D" with one to three octal digits of the code and "N", "I" or nothing.
bool IsDcsExactly(std::string_view text, const Tone& tone) {
    if (text.size() < 2 || text.front() != 'D') return false;
    text.remove_prefix(1);
    const char last = text.back();
    const Tone::Polarity polarity = last == 'I' ? Tone::Polarity::Inverted : Tone::Polarity::Normal;
    // D23 has no polarity letter and counts as normal; DN is left empty here and fails the next
    // test.
    if (last == 'I' || last == 'N') text.remove_suffix(1);
    if (text.empty() || text.size() > 3) return false;
    int code = 0;
    for (char c : text) {
        if (c < '0' || c > '7') return false;
        code = code * 8 + (c - '0');
    }
    return code == tone.value && polarity == tone.polarity;
}

// Both languages count whatever the locale, since NormalizeToneText turns either word into the
// locale's own.
bool IsNoToneWord(std::string_view text) {
    return text.empty() || text == NoToneText(Language::English) ||
           text == NoToneText(Language::Chinese);
}

}  // namespace

std::optional<EnteredTone> EnterToneTextTold(std::string_view text, const DisplayLocale& locale) {
    const std::optional<std::string> normalized = NormalizeToneText(text, locale);
    if (!normalized) return std::nullopt;
    const std::optional<Tone> tone = ParseToneText(*normalized, locale);
    if (!tone) return std::nullopt;
    // Adjusted stands unless a check below replaces it. The checks look at the typed text, as the
    // normalized one would hide the change: 300 is 3000 tenths against 2541 and stays Adjusted.
    EnteredTone entered{*tone, EnteredTone::How::Adjusted, *normalized};
    switch (tone->kind) {
        case Tone::Kind::None:
            if (IsNoToneWord(text))
                entered.how = EnteredTone::How::Exact;
            else
                entered.how = EnteredTone::How::NotATone;
            break;
        case Tone::Kind::Ctcss:
            if (IsCtcssExactly(text, *tone, locale.decimal)) entered.how = EnteredTone::How::Exact;
            break;
        case Tone::Kind::Dcs:
            if (IsDcsExactly(text, *tone)) entered.how = EnteredTone::How::Exact;
            break;
        case Tone::Kind::Unlisted:
            break;
    }
    return entered;
}

}  // namespace velquor
