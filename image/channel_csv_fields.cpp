// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cctype>

#include "image/channel.h"
#include "image/channel_csv_read.h"
#include "image/channel_value.h"

namespace velquor::csv {

// Gives the frequency in 10 Hz units after the grid's rule has moved it into band or onto the
// raster. An empty result means a refusal has already been recorded, so the caller need not add
// one.
std::optional<std::uint32_t> EnterFrequency(LineReader& reader, int location, Subject subject,
                                            std::string_view column, std::string_view text,
                                            const BandState& band) {
    const auto exact = ParseDecimal(text);
    // A comma gets its own message only where the file's numbers may not have one. In a
    // comma-separated file such a value, "446,00625" say, arrives whole only when it was quoted.
    if (!exact && !reader.decimalComma() && text.find(',') != std::string_view::npos) {
        reader.refuse({.kind = MessageKind::DecimalComma,
                       .column = std::string(column),
                       .given = std::string(text)});
        return {};
    }
    if (!exact) {
        reader.refuse({.kind = MessageKind::Unreadable,
                       .subject = subject,
                       .column = std::string(column),
                       .given = std::string(text)});
        return {};
    }
    // Six decimals of a megahertz make whole hertz, so the scaled value is already in Hz. The
    // grid's rule gets it written out again with a point, whatever separator the file used.
    const NormalizedFreq normalized = NormalizeFreq(MhzOfHz(exact->scaled), band, '.');
    const auto units = static_cast<std::uint32_t>(normalized.units);
    // Six decimals as the file layout writes them, or the text itself when it has more.
    const std::string given = exact->exact ? MhzOfHz(exact->scaled) : std::string(Trim(text));
    const auto changed = [&](MessageKind kind) {
        return Message{.kind = kind,
                       .subject = subject,
                       .column = std::string(column),
                       .given = given,
                       .set = Mhz6(units)};
    };
    // A band limit between whole megahertz counts as outside by the grid's test, which compares
    // with the limits rounded to whole megahertz, and is set to itself: nothing to report.
    if (exact->exact && static_cast<std::int64_t>(units) * 10 == exact->scaled) return units;
    // Reached when the rule moved the value, or when the text had more than six decimals and so
    // was not taken exactly, even if the units agree. 446.00625 is 446006250 Hz and 44600625
    // units, which match, and has returned above without a message.
    reader.adjust(location, changed(normalized.outOfRange ? MessageKind::OutsideBand
                                                          : MessageKind::PutOnRaster));
    return units;
}

namespace {

std::optional<Tone> EnterCtcss(LineReader& reader, int location, std::string_view column,
                               std::string_view text) {
    // A plain decimal number only: the grid's rule alone would also take "67abc" as a tone.
    const auto entered =
        ParseDecimal(text) ? EnterToneTextTold(Trim(text), kPointLocale) : std::nullopt;
    // Being a number is not enough: the grid's rule must also make a CTCSS tone of it, or the line
    // is refused.
    if (!entered || entered->tone.kind != Tone::Kind::Ctcss) {
        reader.refuse({.kind = MessageKind::ToneUnreadable,
                       .column = std::string(column),
                       .given = std::string(text)});
        return {};
    }
    // The rule may accept a number yet settle on another tone; the message then shows the trimmed
    // text beside the tone that was entered.
    if (entered->how != EnteredTone::How::Exact)
        reader.adjust(location, {.kind = MessageKind::ToneBecomes,
                                 .column = std::string(column),
                                 .given = std::string(Trim(text)),
                                 .set = entered->text});
    return entered->tone;
}

// Reads one side's DCS tone by rebuilding what would be typed into the grid: code "23" with
// polarities "RN" becomes "D23I" for side 0, transmit, and "D23N" for side 1, receive.
std::optional<Tone> EnterDcs(LineReader& reader, int location, std::string_view column,
                             std::string_view code, std::string_view polarities, int side) {
    // One to three plain digits only, because the "D" and the polarity letter are added below and
    // must not come from the column as well.
    const bool digits =
        !code.empty() && code.size() <= 3 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        reader.refuse({.kind = MessageKind::DcsCodeUnreadable,
                       .column = std::string(column),
                       .given = std::string(code)});
        return {};
    }
    // No polarity at all is normal both ways, as a code typed into the grid without "I" is;
    // the letters may come in either case.
    const char letter =
        polarities.empty() ? 'N'
        : polarities.size() == 2
            ? static_cast<char>(std::toupper(static_cast<unsigned char>(polarities[side])))
            : '?';
    if (letter != 'N' && letter != 'R') {
        reader.refuse({.kind = MessageKind::PolarityUnreadable, .given = std::string(polarities)});
        return {};
    }
    const std::string typed = "D" + std::string(code) + (letter == 'R' ? "I" : "N");
    const auto entered = EnterToneTextTold(typed, kPointLocale);
    const auto tone = entered ? std::optional<Tone>(entered->tone) : std::nullopt;
    // Digits alone do not make a DCS code; what the grid's rule does not take as one is refused
    // here with the same message as a code that is not digits.
    if (!tone || tone->kind != Tone::Kind::Dcs) {
        reader.refuse({.kind = MessageKind::DcsCodeUnreadable,
                       .column = std::string(column),
                       .given = std::string(code)});
        return {};
    }
    if (entered->how != EnteredTone::How::Exact)
        reader.adjust(location, {.kind = MessageKind::DcsCodeBecomes,
                                 .column = std::string(column),
                                 .given = std::string(code),
                                 .set = DcsCodeText(*tone)});
    return tone;
}

}  // namespace

// Turns the line's tone columns into a transmit and receive pair, reading only the columns its
// mode names; CheckUnusedValues speaks of the others. An empty result follows a recorded refusal,
// while a line without tones gives a pair.
std::optional<TonePair> EnterTones(LineReader& reader, int location) {
    const std::string_view mode = reader.field("Tone");
    const std::string_view polarity = reader.field("DtcsPolarity");
    // Makes a reader for the column without reading it yet, so that pair decides the order and
    // whether the receive side is read at all. The column is captured by value because the inner
    // function outlives this call's parameter.
    const auto ctcss = [&](std::string_view column) {
        return [&reader, location, column] {
            return EnterCtcss(reader, location, column, reader.number(column));
        };
    };
    const auto dcs = [&](std::string_view column, int side) {
        return [&reader, location, column, polarity, side] {
            return EnterDcs(reader, location, column, reader.field(column), polarity, side);
        };
    };
    // The transmit side is read first, so its lines come first; the receive side is read only
    // when the transmit side could be.
    const auto pair = [](auto&& t, auto&& r) -> std::optional<TonePair> {
        const std::optional<Tone> tx = t();
        if (!tx) return {};
        const std::optional<Tone> rx = r();
        if (!rx) return {};
        return TonePair{*tx, *rx};
    };
    const auto none = [] { return std::optional<Tone>(Tone::none()); };
    if (mode.empty()) return TonePair{};
    if (mode == "Tone") return pair(ctcss("rToneFreq"), none);
    // The column is read once and the result handed to both sides, so a refusal or an adjustment
    // is recorded once, not once per side.
    if (mode == "TSQL") {
        const auto tone = ctcss("cToneFreq")();
        return pair([&] { return tone; }, [&] { return tone; });
    }
    // Both sides take their code from DtcsCode and differ only in the polarity letter: "023" with
    // "NR" is normal on transmit and inverted on receive. RxDtcsCode is left unread.
    if (mode == "DTCS") return pair(dcs("DtcsCode", 0), dcs("DtcsCode", 1));
    if (mode == "Cross") {
        // The seven forms below are those ToneColumnsOf writes under "Cross", so a form added
        // there needs a branch here. Others are refused, "Tone->" among them, since that pair is
        // written as plain "Tone".
        const std::string cross = CrossModeText(reader.field("CrossMode"));
        if (cross == "Tone->Tone") return pair(ctcss("rToneFreq"), ctcss("cToneFreq"));
        if (cross == "DTCS->DTCS") return pair(dcs("DtcsCode", 0), dcs("RxDtcsCode", 1));
        if (cross == "Tone->DTCS") return pair(ctcss("rToneFreq"), dcs("RxDtcsCode", 1));
        if (cross == "DTCS->Tone") return pair(dcs("DtcsCode", 0), ctcss("cToneFreq"));
        if (cross == "DTCS->") return pair(dcs("DtcsCode", 0), none);
        if (cross == "->Tone") return pair(none, ctcss("cToneFreq"));
        if (cross == "->DTCS") return pair(none, dcs("RxDtcsCode", 1));
        reader.refuse(
            {.kind = MessageKind::NotInLayout, .column = "CrossMode", .given = std::string(cross)});
        return {};
    }
    reader.refuse({.kind = MessageKind::NotInLayout, .column = "Tone", .given = std::string(mode)});
    return {};
}

}  // namespace velquor::csv
