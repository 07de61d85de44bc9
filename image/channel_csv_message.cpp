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
        case Kind::ColumnRepeated:
            return fill(Word::CsvColumnRepeated, {m.column});
        case Kind::MoreFields:
        case Kind::MoreFieldsComma:
            return fill(
                m.kind == Kind::MoreFields ? Word::CsvMoreFields : Word::CsvMoreFieldsComma,
                {std::to_string(m.count), std::to_string(m.total)});
        case Kind::More:
            return fill(Word::ListMore, {std::to_string(m.count)});
        default:
            return std::nullopt;
    }
}

// What the radio cannot keep of a column: names, comments, or the digital voice columns.
Word KeepsNo(std::string_view column) {
    if (column == "Name") return Word::CsvKeepsNoNames;
    if (column == "Comment") return Word::CsvKeepsNoComments;
    return Word::CsvKeepsNoDigitalVoice;
}

// The words of a message about a value a spreadsheet probably changed, or one the radio does not
// keep.
std::string NoteBody(const ChannelCsvMessage& m, Language language) {
    const auto fill = [language](Word word, std::initializer_list<std::string_view> values) {
        return Fill(word, language, values);
    };
    switch (m.kind) {
        case Kind::ProbablyRounded:
            return fill(Word::CsvProbablyRounded, {SubjectText(m, language), m.given, m.set});
        case Kind::UnusedByTone:
            return fill(Word::CsvUnusedByTone, {m.column, m.given, m.set});
        case Kind::UnusedByCrossMode:
            return fill(Word::CsvUnusedByCrossMode, {m.column, m.given, m.set});
        case Kind::UnusedByDuplex:
            return fill(Word::CsvUnusedByDuplex, {m.given, m.set});
        case Kind::IgnoredColumn:
            return fill(Word::CsvIgnoredColumn,
                        {m.column, Text(KeepsNo(m.column), language), std::to_string(m.count)});
        default:
            return {};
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
            return NoteBody(m, language);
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
        case Kind::ProbablyRounded:
        case Kind::UnusedByTone:
        case Kind::UnusedByCrossMode:
        case Kind::UnusedByDuplex:
        case Kind::IgnoredColumn:
            return true;
        default:
            return false;
    }
}

namespace {

// The first 41 characters of a value: a message shows it as it would show the whole (cut after 40
// characters, with "…"), and a field of megabytes is not kept a thousand times.
void Clip(std::string& value) {
    constexpr std::size_t kKept = 41;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
        if (characters++ == kKept) {
            value.resize(i);
            return;
        }
    }
}

}  // namespace

void KeepCsvMessage(std::vector<ChannelCsvMessage>& list, ChannelCsvMessage message) {
    if (list.size() < KeptCsvMessages) {
        Clip(message.given);
        Clip(message.set);
        list.push_back(std::move(message));
    } else if (list.back().kind == Kind::More) {
        ++list.back().count;
    } else {
        list.push_back({.kind = Kind::More, .count = 1});
    }
}

std::size_t CsvMessageCount(const std::vector<ChannelCsvMessage>& list) {
    if (!list.empty() && list.back().kind == Kind::More)
        return list.size() - 1 + static_cast<std::size_t>(list.back().count);
    return list.size();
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
    const bool cut = !messages.empty() && messages.back().kind == Kind::More;
    const std::size_t kept = messages.size() - (cut ? 1 : 0);
    const std::size_t shown = std::min(kept, most);
    texts.reserve(shown + 1);
    for (std::size_t i = 0; i < shown; ++i)
        texts.push_back(ChannelCsvMessageText(messages[i], language));
    const std::size_t more = CsvMessageCount(messages) - shown;
    if (more > 0) texts.push_back(Fill(Word::ListMore, language, std::to_string(more)));
    return texts;
}

}  // namespace velquor
