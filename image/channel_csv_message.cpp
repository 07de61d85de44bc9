#include "image/channel_csv_message.h"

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

bool IsAdjustment(Kind kind) {
    switch (kind) {
        case Kind::OutsideBand:
        case Kind::PutOnRaster:
        case Kind::ToneBecomes:
        case Kind::DcsCodeBecomes:
        case Kind::TransmitToneDropped:
            return true;
        default:
            return false;
    }
}

// What the message says, without the place it points at.
std::string Body(const ChannelCsvMessage& m, Language language) {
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
    }
    return {};
}

}  // namespace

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
                                                Language language) {
    std::vector<std::string> texts;
    texts.reserve(messages.size());
    for (const auto& message : messages) texts.push_back(ChannelCsvMessageText(message, language));
    return texts;
}

}  // namespace velquor
