// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QT/DQT tones: the list the user picks from, and the 16-bit tone word of a channel record.
//
// Tone word (low byte, then high byte). The high nibble of the high byte is the kind:
//   0x0  CTCSS, value = tone in 0.1 Hz           67.0 Hz -> 9E 02
//   0x2  DCS normal, value = 2048 + octal code   D023N   -> 13 28
//   0xA  DCS inverted                            D023I   -> 13 A8
//   0xF  no tone, stored FF FF
// any other kind decodes to the empty text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/display_locale.h"

namespace velquor {

inline constexpr std::array<int, 50> CtcssTenthsHz{
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
    1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
    1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
    1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// The 105 DCS codes, as octal numbers.
inline constexpr std::array<int, 105> DcsCodes{
    023,  025,  026,  031,  032,  036,  043,  047,  051,  053,  054,  065,  071,  072,  073,
    074,  0114, 0115, 0116, 0122, 0125, 0131, 0132, 0134, 0143, 0145, 0152, 0155, 0156, 0162,
    0165, 0172, 0174, 0205, 0212, 0223, 0225, 0226, 0243, 0244, 0245, 0246, 0251, 0252, 0255,
    0261, 0263, 0265, 0266, 0271, 0274, 0306, 0311, 0315, 0325, 0331, 0332, 0343, 0346, 0351,
    0356, 0364, 0365, 0371, 0411, 0412, 0413, 0423, 0431, 0432, 0445, 0446, 0452, 0454, 0455,
    0462, 0464, 0465, 0466, 0503, 0506, 0516, 0523, 0526, 0532, 0546, 0565, 0606, 0612, 0624,
    0627, 0631, 0632, 0645, 0654, 0662, 0664, 0703, 0712, 0723, 0731, 0732, 0734, 0743, 0754};

inline constexpr std::size_t ToneListSize = 1 + CtcssTenthsHz.size() + 2 * DcsCodes.size();  // 261

// "None" / "无": the no-tone word of a language.
std::string_view NoToneText(Language language);

// Entry 0 the no-tone word, then 50 CTCSS tones ("67.0"), 105 DCS codes "D023N".."D754N" and the
// same codes inverted "D023I".."D754I".
std::vector<std::string> BuildToneList(const DisplayLocale& locale);

struct ToneWord {
    std::uint8_t low = 0xFF;
    std::uint8_t high = 0xFF;
    bool operator==(const ToneWord&) const = default;
};

// The text of a tone word: "" , the no-tone word, "67.0" or "D023N".
std::string DecodeToneWord(ToneWord word, const DisplayLocale& locale);

// A tone as a value. Every tone word has exactly one Tone and back, so a channel read from the
// image and stored again keeps its words bit for bit:
//   FF FF                                   None
//   kind 0x0                                Ctcss, value in 0.1 Hz (0..4095)
//   kind 0x2 / 0xA with 2048..2559          Dcs, value the code (0..0777), polarity N / I
//   any other word                          Unlisted, value the word (high << 8 | low)
// An unlisted word of kind 0xF (say F0 12) shows as the no-tone word, like FF FF, but stays as it
// is until a new tone is chosen; the other unlisted words show as the empty text.
struct Tone {
    enum class Kind : std::uint8_t { None, Ctcss, Dcs, Unlisted };
    enum class Polarity : std::uint8_t { Normal, Inverted };  // "N", "I"

    Kind kind = Kind::None;
    std::uint16_t value = 0;
    Polarity polarity = Polarity::Normal;  // Dcs only

    static constexpr Tone none() { return {}; }
    static constexpr Tone ctcss(std::uint16_t tenthsHz) { return {Kind::Ctcss, tenthsHz}; }
    static constexpr Tone dcs(std::uint16_t code, Polarity polarity) {
        return {Kind::Dcs, code, polarity};
    }
    static constexpr Tone unlisted(std::uint16_t word) { return {Kind::Unlisted, word}; }

    bool operator==(const Tone&) const = default;
};

Tone ToneFromWord(ToneWord word);
ToneWord WordOfTone(const Tone& tone);

// The text the grid shows for a tone: the same as DecodeToneWord of its word.
std::string ToneText(const Tone& tone, const DisplayLocale& locale);

// False for a tone that shows as the empty text (an unlisted kind, or a DCS kind without a
// three-digit octal code). Entering a receive frequency treats a channel with such a receive tone
// as new, and a transmit side with such a tone gets no tone (see ApplyRxEntry, ApplyTxEntry).
bool ToneHasText(const Tone& tone);

// The tone of a text in the forms the grid shows: "" and the no-tone word of the language give
// None; a DCS code is exactly "D", three digits 0..7 and "N" or "I"; a CTCSS text is a number of
// the locale from 0.0 to 409.5. Nothing for a text of neither form.
std::optional<Tone> ParseToneText(std::string_view text, const DisplayLocale& locale);

// What the grid's tone editor makes of the text it holds when it commits:
//   - a text that begins with a digit is a CTCSS tone in Hz, read as a single-precision number in
//     the user's number format (or with a point, which the editor's keys type in any locale),
//     held to 60.0..254.1 and written with one decimal: "67" -> "67.0", "12" -> "60.0";
//   - a text that begins with "D" is a DCS code: the number after the "D" rounded (halves to
//     even) and held to 0..777, written with three digits whose second and then third digit is
//     lowered to 7 when above it, and "I" when the text ends with "I", else "N":
//     "D23" -> "D023N", "D99I" -> "D077I", "D" -> "D000N";
//   - any other text (empty, the no-tone item of either language, letters) is no tone.
// Nothing when the text begins with a digit but is no number (a pasted "6x"): the cell keeps its
// text.
std::optional<std::string> NormalizeToneText(std::string_view text, const DisplayLocale& locale);

// A tone typed, pasted or imported, entered by the rule the grid's tone editor applies when it
// commits: NormalizeToneText, then the tone of its result. Clamped CTCSS, a DCS code made valid,
// no tone for text that is none; nothing for a text that begins with a digit but is no number.
std::optional<Tone> EnterToneText(std::string_view text, const DisplayLocale& locale);

// The same entry, telling how the tone relates to the text: taken exactly as written ("67",
// "67.0", "D023N", "D23", the no-tone word of either language, empty), adjusted by the rule
// ("300" -> 254.1, "100.05" -> 100.1, "D99" -> D077N), or made no tone from a text that names no
// tone at all
// ("Mid"), which the grid accepts but a paste or an import must not take silently.
struct EnteredTone {
    enum class How : std::uint8_t { Exact, Adjusted, NotATone };
    Tone tone;
    How how = How::Exact;
    std::string text;  // the tone as the grid shows it, in the locale's words
};
std::optional<EnteredTone> EnterToneTextTold(std::string_view text, const DisplayLocale& locale);

}  // namespace velquor
