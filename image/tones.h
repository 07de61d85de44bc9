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
    023, 025, 026, 031, 032, 036, 043, 047, 051, 053, 054, 065, 071, 072, 073, 074, 0114, 0115,
    0116, 0122, 0125, 0131, 0132, 0134, 0143, 0145, 0152, 0155, 0156, 0162, 0165, 0172, 0174,
    0205, 0212, 0223, 0225, 0226, 0243, 0244, 0245, 0246, 0251, 0252, 0255, 0261, 0263, 0265,
    0266, 0271, 0274, 0306, 0311, 0315, 0325, 0331, 0332, 0343, 0346, 0351, 0356, 0364, 0365,
    0371, 0411, 0412, 0413, 0423, 0431, 0432, 0445, 0446, 0452, 0454, 0455, 0462, 0464, 0465,
    0466, 0503, 0506, 0516, 0523, 0526, 0532, 0546, 0565, 0606, 0612, 0624, 0627, 0631, 0632,
    0645, 0654, 0662, 0664, 0703, 0712, 0723, 0731, 0732, 0734, 0743, 0754};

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

// The tone word of a text as the grid's tone editor produces it. An empty text or the no-tone
// word gives FF FF. A D code must be exactly "D", three digits 0..7 and "N" or "I"; a CTCSS text
// must be a number of the locale from 0.0 to 409.5. Returns false (and leaves word alone) for a
// text of neither form.
bool EncodeToneWord(std::string_view text, const DisplayLocale& locale, ToneWord& word);

}  // namespace velquor
