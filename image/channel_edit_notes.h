// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands that change many channels at once (set a field for chosen channels, fill a
// series) tell the user about the values they did not take as given: a frequency clamped into the
// band or put on the raster, a tone the tone rules adjusted, a transmit tone a channel without a
// transmit side cannot take. Kept as facts; the words come from the catalogue when a window shows
// them.
//
// The entry helpers below run values through the same typing rules as the grid's editors
// (NormalizeFreq for frequencies, EnterToneTextTold for tones) and note every difference.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/tones.h"

namespace velquor {

struct ChannelEditNote {
    enum class Kind : std::uint8_t {
        OutsideBand,   // channel, subject, given, set (MHz)
        PutOnRaster,   // channel, subject, given, set (MHz)
        ToneBecomes,   // subject, given, set: the tone rules adjusted a typed tone
        NotATone,      // subject, given: a text that names no tone, entered as no tone
        OnlyReceives,  // channel: no transmit frequency, so its transmit tone stays as it was
    };
    enum class Subject : std::uint8_t { RxFrequency, TxFrequency, RxTone, TxTone };

    Kind kind{};
    int channel = 0;  // 1..128; 0 when the note holds for every channel the command changed
    Subject subject = Subject::RxFrequency;
    std::string given{};
    std::string set{};

    bool operator==(const ChannelEditNote&) const = default;
};

// The note as one line in a language ("channel 5: Tx Frequency 481.00000 MHz is outside the band,
// set to 480.00000 MHz").
std::string ChannelEditNoteText(const ChannelEditNote& note, Language language);

// The notes as lines, at most `most` and then one line "and N more".
std::vector<std::string> ChannelEditNoteTexts(const std::vector<ChannelEditNote>& notes,
                                              Language language, std::size_t most = 20);

// A frequency worked out by a command (a transmit offset, a step of a series), in 10 Hz, entered
// through NormalizeFreq as if typed: clamped into the band or put on the raster. A difference is
// noted for channel (1-based) with the decimal separator given.
std::uint32_t EnterFreqUnits(std::int64_t exact, ChannelEditNote::Subject subject, int channel,
                             const BandState& band, char decimal,
                             std::vector<ChannelEditNote>& notes);

// A tone typed once for many channels, entered by the tone editor's rules. An adjusted tone or a
// text that names no tone is noted once (channel 0). Nothing when the text begins with a digit
// but is no number: the command is refused.
std::optional<Tone> EnterToneNoted(std::string_view text, ChannelEditNote::Subject subject,
                                   const DisplayLocale& locale,
                                   std::vector<ChannelEditNote>& notes);

// A number typed for a frequency, a step or an offset, as a whole count of 10^-decimals units:
// '.' or ',' as the decimal separator (neither is a group separator in a value this small), an
// optional sign, blanks around it ("+5", "-0,6", "12.5"). Nothing for other text, and for a value
// finer than the units (decimals past the last place that are not 0): it would be rounded without
// a word.
std::optional<std::int64_t> ParseScaledNumber(std::string_view text, int decimals);

}  // namespace velquor
