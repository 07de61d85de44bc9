#include "image/tones.h"

#include "image/texts.h"

namespace velquor {

std::string_view NoToneText(Language language) { return ResourceText(text_id::NoTone, language); }

namespace {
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
        word.high = static_cast<std::uint8_t>(kind | (value >> 8));
        word.low = static_cast<std::uint8_t>(value & 0xFF);
        return true;
    }
    const auto hz = ParseLocaleNumber(text, locale.decimal);
    if (!hz) return false;
    const double tenths = RoundHalfEven(*hz * 10);
    if (tenths < 0 || tenths > 0x0FFF) return false;
    const int value = static_cast<int>(tenths);
    word.high = static_cast<std::uint8_t>(value >> 8);
    word.low = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}

}  // namespace velquor
