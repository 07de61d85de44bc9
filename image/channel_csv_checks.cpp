// SPDX-License-Identifier: GPL-3.0-or-later
// What a spreadsheet may have done to a channel list without a word, said as adjustments: a
// frequency or offset rounded to fewer decimals, a tone left in a column the line's tone mode
// does not read, and values in columns the radio has no place for.
#include <algorithm>
#include <cstdlib>

#include "image/channel_csv_read.h"

namespace velquor::csv {
namespace {

// One step of the narrowest raster in use: a value closer than this to what the channel held
// is no other channel, but the same one with decimals lost.
constexpr std::int64_t kRoundingStepHz = 12500;

// On the 5 kHz or the 6.25 kHz raster, where the grid puts every frequency.
bool OnChannelRaster(std::int64_t hz) {
    return hz % 5000 == 0 || hz % 6250 == 0;
}

// The TStep of the line in Hz; 0 when it has none that can be read.
std::int64_t StepHz(const LineReader& reader) {
    const auto step = ParseDecimal(reader.number("TStep"));
    return step ? step->scaled / 1000 : 0;  // kHz x 10^6 -> Hz
}

bool SameCtcss(std::string_view a, std::string_view b) {
    const auto x = ParseDecimal(a), y = ParseDecimal(b);
    return x && y ? x->scaled == y->scaled : a == b;
}

// Codes compare as the digits they are: "23" is "023".
bool SameDcs(std::string_view a, std::string_view b) {
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    return a == b;
}

bool SameLetter(char a, char b) {
    return EqualsNoCase(std::string_view(&a, 1), std::string_view(&b, 1));
}

// What the line's tone mode reads: the CTCSS and DCS columns of each side, and the polarity
// letter of each side.
struct Reads {
    bool rToneFreq = false, cToneFreq = false, dtcsCode = false, rxDtcsCode = false;
    bool txPolarity = false, rxPolarity = false, crossMode = false;
};

Reads ReadsOf(std::string_view mode, std::string_view cross) {
    Reads r;
    if (mode == "Tone") r.rToneFreq = true;
    if (mode == "TSQL") r.cToneFreq = true;
    if (mode == "DTCS") r.dtcsCode = r.txPolarity = r.rxPolarity = true;
    if (mode != "Cross") return r;
    r.crossMode = true;
    const auto arrow = cross.find("->");
    const std::string_view t = cross.substr(0, arrow);
    const std::string_view rx = arrow == std::string_view::npos ? "" : cross.substr(arrow + 2);
    r.rToneFreq = t == "Tone";
    r.dtcsCode = r.txPolarity = t == "DTCS";
    r.cToneFreq = rx == "Tone";
    r.rxDtcsCode = r.rxPolarity = rx == "DTCS";
    return r;
}

// The polarity column where one side's letter or both go unread: fine when the unread letters
// are the export's or "N".
bool PolarityAsWritten(std::string_view given, std::string_view exported, const Reads& reads) {
    if (given.empty()) return true;
    if (!reads.txPolarity && !reads.rxPolarity)
        return EqualsNoCase(given, exported) || EqualsNoCase(given, "NN");
    if (given.size() != 2) return true;  // read, and said, by the tone entry
    for (std::size_t side = 0; side < 2; ++side) {
        const bool read = side == 0 ? reads.txPolarity : reads.rxPolarity;
        if (!read && !SameLetter(given[side], exported[side]) && !SameLetter(given[side], 'N'))
            return false;
    }
    return true;
}

}  // namespace

void CheckRounded(LineReader& reader, int location, Subject subject, std::string_view column,
                  const Decimal& given, std::optional<std::int64_t> held,
                  std::optional<std::int64_t> tx) {
    if (!given.exact) return;  // more than six decimals: no spreadsheet cut these
    // Off the raster its TStep names ("446.0063" with 6.25). An offset counts only when the
    // transmit frequency it gives is off the channel raster too: between channels on the two
    // rasters an offset off either is as it should be.
    const std::int64_t stepHz = StepHz(reader);
    if (stepHz > 0 && given.scaled % stepHz != 0 && (!tx || !OnChannelRaster(*tx))) {
        reader.adjust(location, {.kind = MessageKind::OffStepRaster,
                                 .column = std::string(column),
                                 .given = MhzOfHz(given.scaled),
                                 .set = std::string(reader.field("TStep"))});
        return;
    }
    // Less than a step from what the table holds for the channel: the same value with decimals
    // lost, as a spreadsheet shows and saves 446.00625 as 446.01.
    if (!held) return;
    const std::int64_t apart = std::llabs(given.scaled - *held);
    if (apart > 0 && apart < kRoundingStepHz)
        reader.adjust(location, {.kind = MessageKind::ProbablyRounded,
                                 .subject = subject,
                                 .column = std::string(column),
                                 .given = MhzOfHz(given.scaled),
                                 .set = MhzOfHz(*held)});
}

void CheckUnusedValues(LineReader& reader, int location, const TonePair& tones) {
    const std::string_view mode = reader.field("Tone");
    const std::string cross = CrossModeText(reader.field("CrossMode"));
    const Reads reads = ReadsOf(mode, cross);
    const ToneColumns exported = ToneColumnsOf(tones.t, tones.r);
    const auto unused = [&](std::string_view column) {
        const bool byCross = mode == "Cross";
        reader.adjust(location,
                      {.kind = byCross ? MessageKind::UnusedByCrossMode : MessageKind::UnusedByTone,
                       .column = std::string(column),
                       .given = std::string(reader.field(column)),
                       .set = byCross ? cross : std::string(mode)});
    };
    // A column read by the mode, empty, or holding what an export writes there or the layout's
    // filler, says nothing. Tones are numbers, with the file's decimal separator.
    using Same = bool (*)(std::string_view, std::string_view);
    const auto check = [&](std::string_view column, bool read, const std::string& written,
                           std::string_view filler, Same same) {
        const std::string given =
            same == SameCtcss ? reader.number(column) : std::string(reader.field(column));
        if (read || given.empty() || same(given, written) || same(given, filler)) return;
        unused(column);
    };
    const Same exactly = [](std::string_view a, std::string_view b) { return a == b; };
    check("rToneFreq", reads.rToneFreq, exported.rToneFreq, kUnusedCtcss, SameCtcss);
    check("cToneFreq", reads.cToneFreq, exported.cToneFreq, kUnusedCtcss, SameCtcss);
    check("DtcsCode", reads.dtcsCode, exported.dtcsCode, kUnusedDcs, SameDcs);
    check("RxDtcsCode", reads.rxDtcsCode, exported.rxDtcsCode, kUnusedDcs, SameDcs);
    if (!PolarityAsWritten(reader.field("DtcsPolarity"), exported.dtcsPolarity, reads))
        unused("DtcsPolarity");
    check("CrossMode", reads.crossMode, exported.crossMode, kUnusedCross, exactly);
}

void IgnoredColumns::count(const Line& line, const Header& header) {
    for (const std::string_view column :
         {"Name", "Comment", "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"}) {
        const std::size_t slot = SlotOf(column);
        // An export writes nothing there.
        if (header.named[slot] && !line.value[slot].empty()) ++rows_[slot];
    }
}

void IgnoredColumns::report(std::vector<Message>& adjustments) const {
    std::vector<Message> notes;
    for (std::size_t slot = 0; slot < kColumns.size(); ++slot) {
        if (rows_[slot] > 0)
            notes.push_back({.kind = MessageKind::IgnoredColumn,
                             .column = std::string(kColumns[slot]),
                             .count = rows_[slot]});
    }
    // Said first: they speak of the whole file.
    adjustments.insert(adjustments.begin(), notes.begin(), notes.end());
}

}  // namespace velquor::csv
