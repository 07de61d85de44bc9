// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cstdio>

#include "image/channel.h"
#include "image/channel_csv.h"
#include "image/channel_csv_read.h"
#include "image/channel_value.h"

namespace velquor {
namespace {

using namespace csv;

// The tone value counts tenths of a hertz, so 885 gives "88.5" and 670 gives "67.0", with one
// decimal even when it is zero.
std::string CtcssText(const Tone& tone) {
    return std::to_string(tone.value / 10) + "." + std::to_string(tone.value % 10);
}

// Anything but an inverted DCS tone gives 'N', CTCSS and no tone included, so both sides can be
// asked without first checking their kind.
char PolarityLetter(const Tone& tone) {
    return tone.kind == Tone::Kind::Dcs && tone.polarity == Tone::Polarity::Inverted ? 'R' : 'N';
}

// A field is wrapped only when it holds a comma, a quote or a line end, and quotes inside it are
// doubled: a,"b becomes "a,""b".
std::string QuoteField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

// The cases run from the narrowest to the general one, and each relies on those before it having
// returned. CheckUnusedValues calls this too, to learn what an export would have written in a
// column.
ToneColumns csv::ToneColumnsOf(const Tone& t, const Tone& r) {
    using K = Tone::Kind;
    ToneColumns c;
    if (t.kind == K::None && r.kind == K::None) return c;
    if (t.kind == K::Ctcss && r.kind == K::None) {
        c.tone = "Tone";
        c.rToneFreq = CtcssText(t);
        return c;
    }
    if (t.kind == K::Ctcss && r == t) {
        c.tone = "TSQL";
        c.rToneFreq = c.cToneFreq = CtcssText(t);
        return c;
    }
    // Set before the DTCS test because both remaining forms need it. Only the codes are compared
    // below, so code 023 sent normal and received inverted is still "DTCS", with polarity "NR".
    c.dtcsPolarity = {PolarityLetter(t), PolarityLetter(r)};
    if (t.kind == K::Dcs && r.kind == K::Dcs && t.value == r.value) {
        c.tone = "DTCS";
        c.dtcsCode = c.rxDtcsCode = DcsCodeText(t);
        return c;
    }
    c.tone = "Cross";
    if (t.kind == K::Ctcss) c.rToneFreq = CtcssText(t);
    if (t.kind == K::Dcs) c.dtcsCode = DcsCodeText(t);
    if (r.kind == K::Ctcss) c.cToneFreq = CtcssText(r);
    if (r.kind == K::Dcs) c.rxDtcsCode = DcsCodeText(r);
    const auto side = [](const Tone& tone) -> std::string_view {
        return tone.kind == K::Ctcss ? "Tone" : tone.kind == K::Dcs ? "DTCS" : "";
    };
    // A side without a tone leaves its end empty, as in "DTCS->" or "->Tone". "Tone->" cannot
    // arise, since CTCSS on transmit alone has already returned as "Tone".
    c.crossMode = std::string(side(t)) + "->" + std::string(side(r));
    return c;
}

namespace {

// A tone the layout can carry, or None with a warning (kind says which side it was).
Tone ExportableTone(const Tone& tone, int n, MessageKind kind, std::vector<Message>& warnings) {
    if (tone.kind == Tone::Kind::None) return tone;
    if (tone.kind == Tone::Kind::Ctcss || (tone.kind == Tone::Kind::Dcs && ToneHasText(tone)))
        return tone;
    warnings.push_back({.kind = kind, .channel = n + 1});
    return Tone::none();
}

}  // namespace

ChannelCsvExport ExportChannelsCsv(const MemoryImage& image) {
    ChannelCsvExport out;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        if (c) out.csv += ',';
        out.csv += kColumns[c];
    }
    out.csv += ',';
    out.csv += kBusyLockColumn;
    out.csv += "\r\n";
    for (int n = 0; n < kChannels; ++n) {
        const auto channel = ReadChannel(image, n);
        if (!channel) continue;
        std::string duplex = "off", offset = "0.000000";
        if (channel->tx) {
            const std::uint32_t rx = channel->rx, tx = *channel->tx;
            duplex = tx == rx ? "" : tx > rx ? "+" : "-";
            // The frequencies are unsigned, so the smaller is taken from the larger and the sign
            // goes into Duplex alone.
            offset = Mhz6(tx > rx ? tx - rx : rx - tx);
        }
        // A channel that does not transmit writes no transmit tone and gets no warning for it; a
        // CTCSS tone on its receive side then comes out as Cross "->Tone".
        const Tone t = channel->tx
                           ? ExportableTone(channel->txTone, n,
                                            MessageKind::TransmitToneNotExported, out.warnings)
                           : Tone::none();
        const Tone r =
            ExportableTone(channel->rxTone, n, MessageKind::ReceiveToneNotExported, out.warnings);
        const ToneColumns tones = ToneColumnsOf(t, r);
        // Frequencies count 10 Hz units, so 500 is 5 kHz and 625 is 6.25 kHz. 446.00625 MHz is
        // 44600625, which leaves 125 over 500 but nothing over 625, and gets "6.25". CheckRounded
        // tests a frequency against this step when the file is read back.
        const std::string_view step = channel->rx % 500 == 0   ? "5.00"
                                      : channel->rx % 625 == 0 ? "6.25"
                                                               : "2.50";
        // Fields meet their columns by position alone: the order of kColumns, then the busy lock.
        // An entry left out would shift the later ones and leave the last field empty without a
        // compile error.
        const std::array<std::string, 22> fields{
            std::to_string(n + 1),
            "",
            Mhz6(channel->rx),
            duplex,
            offset,
            tones.tone,
            tones.rToneFreq,
            tones.cToneFreq,
            tones.dtcsCode,
            tones.dtcsPolarity,
            tones.rxDtcsCode,
            tones.crossMode,
            channel->bandwidth == Bandwidth::Narrow ? "NFM" : "FM",
            std::string(step),
            channel->scan ? "" : "S",
            channel->power == Power::Low ? "Low" : "High",
            "",
            "",
            "",
            "",
            "",
            channel->busyLock == BusyLockout::Carrier ? "Carrier" : "Off"};
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (c) out.csv += ',';
            out.csv += QuoteField(fields[c]);
        }
        out.csv += "\r\n";
    }
    return out;
}

}  // namespace velquor
