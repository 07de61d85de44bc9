// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_csv_message.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "image/catalogue.h"

namespace velquor {
namespace {

using Kind = ChannelCsvMessage::Kind;

std::string SubjectText(const ChannelCsvMessage& m, Language language) {
    switch (m.subject) {
        case ChannelCsvMessage::Subject::Column:
            return m.column;
        case ChannelCsvMessage::Subject::TransmitFrequencyIn:
            return Fill(Word::CsvTransmitFrequencyIn, language, m.column);
        case ChannelCsvMessage::Subject::TransmitFrequency:
            return std::string(Text(Word::CsvTransmitFrequency, language));
    }
    return m.column;
}

// A value of the file as a message quotes it: control characters shown escaped, so that a
// line stays one line, and cut to 40 characters with "…", so that a field of a megabyte does
// not make a message of a megabyte.
std::string Shown(std::string_view value) {
    constexpr std::size_t kMost = 40;
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        // Continuation bytes belong to the character before them.
        if ((c & 0xC0) != 0x80 && characters++ == kMost) return shown + "…";
        if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// What the message says, without the place it points at.
// The words of a message that stops an import; nothing for any other kind.
std::optional<std::string> RefusalBody(const ChannelCsvMessage& m, Language language) {
    const auto fill = [language](Word word, std::initializer_list<std::string_view> values) {
        return Fill(word, language, values);
    };
    switch (m.kind) {
        case Kind::QuoteNotClosed:
            return std::string(Text(Word::CsvQuoteNotClosed, language));
        case Kind::NoHeaderLine:
            return std::string(Text(Word::CsvNoHeaderLine, language));
        case Kind::NoColumn:
            return fill(Word::CsvNoColumn, {m.column});
        case Kind::LocationNotChannel:
            return fill(Word::CsvLocationNotChannel, {m.given});
        case Kind::LocationRepeated:
            return fill(Word::CsvLocationRepeated,
                        {std::to_string(m.channel), std::to_string(m.earlierLine)});
        case Kind::Unreadable:
            return fill(Word::CsvUnreadable, {SubjectText(m, language), m.given});
        case Kind::OffsetBelowZero:
            return fill(Word::CsvOffsetBelowZero, {m.given});
        case Kind::DuplexUnknown:
            return fill(Word::CsvDuplexUnknown, {m.given});
        case Kind::ToneUnreadable:
            return fill(Word::CsvToneUnreadable, {m.column, m.given});
        case Kind::DcsCodeUnreadable:
            return fill(Word::CsvDcsCodeUnreadable, {m.column, m.given});
        case Kind::PolarityUnreadable:
            return fill(Word::CsvPolarityUnreadable, {m.given});
        case Kind::NotInLayout:
            return fill(Word::CsvNotInLayout, {m.column, m.given});
        case Kind::ModeUnknown:
            return fill(Word::CsvModeUnknown, {m.given});
        case Kind::NoChannelListed:
            return std::string(Text(Word::CsvNoChannelListed, language));
        case Kind::DecimalComma:
            return fill(Word::CsvDecimalComma, {m.column, m.given});
        case Kind::NotDecoded:
            return std::string(Text(Word::CsvNotDecoded, language));
        default:
            return std::nullopt;
    }
}

// The words of a message about a value entered otherwise than the file gave it, or one an export
// could not write.
std::string AdjustmentBody(const ChannelCsvMessage& m, Language language) {
    const auto fill = [language](Word word, std::initializer_list<std::string_view> values) {
        return Fill(word, language, values);
    };
    switch (m.kind) {
        case Kind::PowerBecomes:
            return fill(Word::CsvPowerBecomes, {m.given, m.set});
        case Kind::SkipBecomes:
            return fill(Word::CsvSkipBecomes, {m.given});
        case Kind::BusyLockBecomes:
            return fill(Word::CsvBusyLockBecomes, {m.given});
        case Kind::BusyLockNotCarried:
            return std::string(Text(Word::CsvBusyLockNotCarried, language));
        case Kind::OffStepRaster:
            return fill(Word::CsvOffStepRaster, {m.column, m.given, m.set});
        case Kind::OutsideBand:
            return fill(Word::CsvOutsideBand, {SubjectText(m, language), m.given, m.set});
        case Kind::PutOnRaster:
            return fill(Word::CsvPutOnRaster, {SubjectText(m, language), m.given, m.set});
        case Kind::ToneBecomes:
            return fill(Word::CsvToneBecomes, {m.column, m.given, m.set});
        case Kind::DcsCodeBecomes:
            return fill(Word::CsvDcsCodeBecomes, {m.column, m.given, m.set});
        case Kind::TransmitToneDropped:
            return std::string(Text(Word::CsvTransmitToneDropped, language));
        case Kind::TransmitToneNotExported:
            return std::string(Text(Word::CsvTransmitToneNotExported, language));
        case Kind::ReceiveToneNotExported:
            return std::string(Text(Word::CsvReceiveToneNotExported, language));
        default:
            return {};
    }
}

std::string Body(ChannelCsvMessage m, Language language) {
    m.given = Shown(m.given);
    m.set = Shown(m.set);
    if (auto refusal = RefusalBody(m, language)) return *refusal;
    return AdjustmentBody(m, language);
}

}  // namespace

bool IsAdjustment(Kind kind) {
    switch (kind) {
        case Kind::OutsideBand:
        case Kind::PutOnRaster:
        case Kind::ToneBecomes:
        case Kind::DcsCodeBecomes:
        case Kind::TransmitToneDropped:
        case Kind::PowerBecomes:
        case Kind::SkipBecomes:
        case Kind::BusyLockBecomes:
        case Kind::BusyLockNotCarried:
        case Kind::OffStepRaster:
            return true;
        default:
            return false;
    }
}

std::string ChannelCsvMessageText(const ChannelCsvMessage& m, Language language) {
    // A refusal points at its line, an adjustment at its line and the channel it entered, an
    // export warning at its channel; a message about the whole file points nowhere.
    std::string place;
    if (m.line > 0 && IsAdjustment(m.kind))
        place = Fill(Word::CsvAtLineChannel, language,
                     {std::to_string(m.line), std::to_string(m.channel)});
    else if (m.line > 0)
        place = Fill(Word::CsvAtLine, language, std::to_string(m.line));
    else if (m.channel > 0)
        place = Fill(Word::CsvAtChannel, language, std::to_string(m.channel));
    return place + Body(m, language);
}

std::vector<std::string> ChannelCsvMessageTexts(const std::vector<ChannelCsvMessage>& messages,
                                                Language language, std::size_t most) {
    std::vector<std::string> texts;
    const std::size_t shown = std::min(messages.size(), most);
    texts.reserve(shown + 1);
    for (std::size_t i = 0; i < shown; ++i)
        texts.push_back(ChannelCsvMessageText(messages[i], language));
    if (messages.size() > shown)
        texts.push_back(Fill(Word::ListMore, language, std::to_string(messages.size() - shown)));
    return texts;
}

}  // namespace velquor
