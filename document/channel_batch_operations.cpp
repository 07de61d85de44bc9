// SPDX-License-Identifier: GPL-3.0-or-later
// The document's commands over many channels at once: set for selected channels, sort, close gaps
// and fill a series. Each is one step of the history, named in both languages, and notes every
// value its rules did not take as given.

#include <cmath>
#include <iterator>
#include <numeric>

#include "document/image_document.h"
#include "image/channel_value.h"

namespace velquor {

namespace {
using Field = ChannelFieldChoice::Field;

// The word that names a field in the step's name ("Set Power").
Word FieldWord(Field field) {
    switch (field) {
        case Field::Power:
            return Word::ColumnPower;
        case Field::BusyLock:
            return Word::ColumnBusyLock;
        case Field::Bandwidth:
            return Word::ColumnBandwidth;
        case Field::ScanAdd:
            return Word::ColumnScanAdd;
        case Field::RxTone:
            return Word::EditRxTone;
        case Field::TxTone:
            return Word::EditTxTone;
        // The transmit offset ends up here too, so its step is named after the transmit frequency.
        default:
            return Word::ColumnTxFrequency;
    }
}

// The chosen channels, or every channel of the table when none is chosen.
std::vector<int> ChosenOrAll(std::span<const int> chosen, int count) {
    std::vector<int> channels(chosen.begin(), chosen.end());
    // With a count of 0 the list stays empty, and commitChannels then refuses it as no channels
    // chosen.
    if (channels.empty()) {
        channels.resize(static_cast<std::size_t>(count));
        std::iota(channels.begin(), channels.end(), 0);
    }
    return channels;
}

ChannelEdit Locked() {
    ChannelEdit edit;
    edit.status = EditStatus::Locked;
    return edit;
}

ChannelEdit Refused(ChannelEdit::Refusal why, std::string text = {}) {
    ChannelEdit edit;
    edit.status = EditStatus::Refused;
    edit.refusal = why;
    edit.text = std::move(text);
    return edit;
}
}  // namespace

// The common gate of the batch commands: a locked document is reported before an empty choice, and
// neither reaches commitImage, so no step is made. The channels serve only for the emptiness test;
// which ones change is up to the function passed in.
ChannelEdit ImageDocument::commitChannels(const StepName& name, std::span<const int> chosen,
                                          const std::function<void(MemoryImage&)>& change) {
    if (locked_) return Locked();
    if (chosen.empty()) return Refused(ChannelEdit::Refusal::NoChannelsChosen);
    ChannelEdit edit;
    edit.status = commitImage(name, change);
    return edit;
}

// Sets one field on the given channels as one step. Callers pass in the notes they gathered while
// reading the typed text, and these come back ahead of the notes made per channel.
ChannelEdit ImageDocument::setFor(std::span<const int> channels, const ChannelFieldChoice& choice,
                                  char decimal, std::vector<ChannelEditNote> notes) {
    // The field is captured by value, so the name does not depend on the caller's choice object
    // staying alive.
    const StepName name = NameOf([field = choice.field](Language language) {
        return Fill(Word::StepSetField, language, Text(FieldWord(field), language));
    });
    const BandState band = band_;
    // Filled from inside the change function, so it stays empty when commitChannels stops before
    // running it.
    std::vector<ChannelEditNote> noted;
    ChannelEdit edit = commitChannels(name, channels, [&](MemoryImage& image) {
        noted = SetForChannels(image, channels, choice, band, decimal);
    });
    // Nothing was set, so the notes about adjusted values are dropped; every other status carries
    // them.
    if (edit.status == EditStatus::Locked || edit.status == EditStatus::Refused) return edit;
    edit.notes = std::move(notes);
    std::move(noted.begin(), noted.end(), std::back_inserter(edit.notes));
    return edit;
}

ChannelEdit ImageDocument::setToneFor(std::span<const int> channels, bool rx, std::string_view text,
                                      const DisplayLocale& locale) {
    // Checked here as well as in commitChannels, so that a locked document answers Locked even
    // when the text could not be read.
    if (locked_) return Locked();
    std::vector<ChannelEditNote> notes;
    const auto subject = rx ? ChannelEditNote::Subject::RxTone : ChannelEditNote::Subject::TxTone;
    const auto tone = EnterToneNoted(text, subject, locale, notes);
    // The typed text goes back with the refusal, and ChannelEditRefusalText quotes it.
    if (!tone) return Refused(ChannelEdit::Refusal::Unreadable, std::string(text));
    return setFor(channels, {rx ? Field::RxTone : Field::TxTone, 0, *tone}, locale.decimal,
                  std::move(notes));
}

ChannelEdit ImageDocument::setTxOffsetFor(std::span<const int> channels, std::string_view text,
                                          char decimal) {
    // The lock comes before the parsing here too, for the same answer as in setToneFor.
    if (locked_) return Locked();
    const auto offset = ParseOffsetMHz(text);
    if (!offset) return Refused(ChannelEdit::Refusal::Unreadable, std::string(text));
    return setFor(channels, {Field::TxOffset, 0, {}, *offset}, decimal);
}

// An empty choice means the whole table here, unlike in setFor, where it is refused. The list is
// built before the commit and outlives it, so the change function may hold it by reference.
ChannelEdit ImageDocument::sortChannels(std::span<const int> chosen, int count) {
    const std::vector<int> channels = ChosenOrAll(chosen, count);
    return commitChannels(NameOf(Word::EditSort), channels,
                          [&](MemoryImage& image) { SortChannels(image, channels); });
}

ChannelEdit ImageDocument::closeGaps(std::span<const int> chosen, int count) {
    const std::vector<int> channels = ChosenOrAll(chosen, count);
    return commitChannels(NameOf(Word::EditCloseGaps), channels,
                          [&](MemoryImage& image) { CloseGaps(image, channels); });
}

// The series is planned in full before the image is touched: a plan that does not fit or cannot be
// read leaves no step behind, and StoreSeries only carries out a finished plan.
ChannelEdit ImageDocument::fillSeries(const SeriesRequest& request, int first, int count,
                                      const DisplayLocale& locale) {
    if (locked_) return Locked();
    const SeriesPlan plan = PlanSeries(request, first, count, band_, locale);
    // Handled apart from the other failures because its message needs two numbers, how many fit
    // and where the series starts.
    if (plan.status == SeriesPlan::Status::DoesNotFit) {
        ChannelEdit edit = Refused(ChannelEdit::Refusal::DoesNotFit);
        edit.fits = plan.fits;
        edit.first = first;
        return edit;
    }
    if (!plan.ok()) return Refused(ChannelEdit::Refusal::Unreadable, plan.bad);
    // commitChannels refuses an empty choice, so the first channel stands for the whole series.
    const int start[] = {first};
    ChannelEdit edit = commitChannels(NameOf(Word::EditFillSeries), start,
                                      [&](MemoryImage& image) { StoreSeries(image, first, plan); });
    edit.notes = plan.notes;
    return edit;
}

// Suggests a start for a series: the receive frequency already stored in the first channel, or the
// low end of the band when reading that channel yields nothing.
std::string ImageDocument::seriesStart(int first, char decimal) const {
    const auto channel = ReadChannel(image_, first);
    // The value is scaled to five decimals as a whole number, so 136.025 becomes 13602500.
    // Rounding matters, as the floating-point product may fall just below it and would be cut to
    // 13602499.
    return channel ? FreqText(channel->rx, decimal)
                   : FormatScaled(std::llround(band_.BandLow * 100000), 5, decimal);
}

std::string ChannelEditRefusalText(const ChannelEdit& edit, Language language) {
    using Refusal = ChannelEdit::Refusal;
    // An edit that was not refused is treated as None whatever its refusal field holds, so a
    // locked or successful edit gives an empty text.
    switch (edit.status == EditStatus::Refused ? edit.refusal : Refusal::None) {
        case Refusal::NoChannelsChosen:
            return std::string(Text(Word::EditChooseChannels, language));
        case Refusal::Unreadable:
            return Fill(Word::EditUnreadable, language, edit.text);
        case Refusal::LastChannelInUse:
            return std::string(Text(Word::LastChannelInUse, language));
        case Refusal::DoesNotFit:
            // Channels are counted from 0 inside and from 1 in the message: a series starting at
            // index 126 is reported as starting at channel 127.
            return Fill(Word::SeriesDoesNotFit, language,
                        {std::to_string(edit.fits), std::to_string(edit.first + 1)});
        default:
            return {};
    }
}

}  // namespace velquor
