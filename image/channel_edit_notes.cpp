// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_edit_notes.h"

#include <algorithm>

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_value.h"

namespace velquor {

namespace {
std::string_view SubjectText(ChannelEditNote::Subject subject, Language language) {
    switch (subject) {
        case ChannelEditNote::Subject::RxFrequency:
            return Text(Word::ColumnRxFrequency, language);
        case ChannelEditNote::Subject::TxFrequency:
            return Text(Word::ColumnTxFrequency, language);
        case ChannelEditNote::Subject::RxTone:
            return Text(Word::EditRxTone, language);
        case ChannelEditNote::Subject::TxTone:
            return Text(Word::EditTxTone, language);
    }
    // A subject with no case above is shown with an empty name.
    return {};
}
}  // namespace

std::string ChannelEditNoteText(const ChannelEditNote& note, Language language) {
    using Kind = ChannelEditNote::Kind;
    std::string text;
    // Channel 0 means the note belongs to no stated channel, as those from EnterToneNoted do, and
    // the text then starts without the channel prefix.
    if (note.channel > 0) text = Fill(Word::CsvAtChannel, language, std::to_string(note.channel));
    const std::string_view subject = SubjectText(note.subject, language);
    switch (note.kind) {
        case Kind::OutsideBand:
            return text + Fill(Word::CsvOutsideBand, language, {subject, note.given, note.set});
        case Kind::PutOnRaster:
            return text + Fill(Word::CsvPutOnRaster, language, {subject, note.given, note.set});
        case Kind::ToneBecomes:
            return text + Fill(Word::CsvToneBecomes, language, {subject, note.given, note.set});
        case Kind::NotATone:
            return text + Fill(Word::EditNotATone, language, {subject, note.given});
        case Kind::OnlyReceives:
            return text + std::string(Text(Word::EditOnlyReceives, language));
    }
    return text;
}

// The line that counts the rest comes on top of most: 25 notes with most at 20 give 20 notes and a
// line for the other 5, 21 lines in all.
std::vector<std::string> ChannelEditNoteTexts(const std::vector<ChannelEditNote>& notes,
                                              Language language, std::size_t most) {
    std::vector<std::string> lines;
    const std::size_t shown = std::min(most, notes.size());
    for (std::size_t i = 0; i < shown; ++i)
        lines.push_back(ChannelEditNoteText(notes[i], language));
    if (notes.size() > shown)
        lines.push_back(Fill(Word::ListMore, language, std::to_string(notes.size() - shown)));
    return lines;
}

// exact counts units of the fifth decimal, so 44600625 stands for 446.00625. The caller gets the
// frequency after the editor's rule, and notes grows by one entry only when that differs from
// exact.
std::uint32_t EnterFreqUnits(std::int64_t exact, ChannelEditNote::Subject subject, int channel,
                             const BandState& band, char decimal,
                             std::vector<ChannelEditNote>& notes) {
    // As typed: the text of the exact value, through the frequency editor's rule. A value below
    // zero reads as a negative number, below every band.
    const NormalizedFreq f = NormalizeFreq(FormatScaled(exact, 5, '.'), band, '.');
    // The text handed to NormalizeFreq is written and read with a point whatever the user's
    // locale; decimal is used only for the two values shown in the note.
    if (f.units != exact) {
        notes.push_back(
            {f.outOfRange ? ChannelEditNote::Kind::OutsideBand : ChannelEditNote::Kind::PutOnRaster,
             channel, subject, FormatScaled(exact, 5, decimal), FormatScaled(f.units, 5, decimal)});
    }
    return static_cast<std::uint32_t>(f.units);
}

// Nothing is returned, and no note added, when the text cannot be entered at all. In the other
// cases the caller gets a tone, even with a NotATone note, so a returned tone does not mean that
// the text was taken as typed. The notes carry channel 0 because the channel is not known here.
std::optional<Tone> EnterToneNoted(std::string_view text, ChannelEditNote::Subject subject,
                                   const DisplayLocale& locale,
                                   std::vector<ChannelEditNote>& notes) {
    const auto entered = EnterToneTextTold(text, locale);
    if (!entered) return std::nullopt;
    switch (entered->how) {
        case EnteredTone::How::Exact:
            break;
        case EnteredTone::How::Adjusted:
            notes.push_back(
                {ChannelEditNote::Kind::ToneBecomes, 0, subject, std::string(text), entered->text});
            break;
        case EnteredTone::How::NotATone:
            notes.push_back(
                {ChannelEditNote::Kind::NotATone, 0, subject, std::string(text), entered->text});
            break;
    }
    return entered->tone;
}

// Reads a signed number with a point or a comma into units of its last decimal. "-0,6" with 5
// decimals collects 6 with one place, is multiplied by ten four times to 60000, and returns
// -60000.
std::optional<std::int64_t> ParseScaledNumber(std::string_view text, int decimals) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t units = 0;
    int places = -1;  // digits after the separator; -1 before it
    bool digits = false;
    for (char ch : text) {
        if (ch == '.' || ch == ',') {
            // A second separator is refused, so grouped digits such as "1.234,5" are not mistaken
            // for a number.
            if (places >= 0) return std::nullopt;
            places = 0;
        } else if (ch < '0' || ch > '9') {
            return std::nullopt;
        } else if (places >= decimals) {
            if (ch != '0') return std::nullopt;  // finer than a unit
            digits = true;
        } else {
            // Checked before the multiplication, this keeps units just above 10^12 at most.
            // Filling up 5 decimals then reaches about 10^17, which still fits in 64 bits; a much
            // larger decimals would not be covered.
            if (units > 100'000'000'000) return std::nullopt;
            units = units * 10 + (ch - '0');
            digits = true;
            if (places >= 0) ++places;
        }
    }
    // Refuses empty text, a lone sign and a lone separator, while ".5" and "5." both pass.
    if (!digits) return std::nullopt;
    // places is still -1 when there was no separator, and the max turns that into the full number
    // of decimals to fill.
    for (int p = std::max(places, 0); p < decimals; ++p) units *= 10;
    return negative ? -units : units;
}

}  // namespace velquor
