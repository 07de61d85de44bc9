// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What reading or writing a channel list as CSV tells the user, kept as facts: which kind of
// message, where in the file or which channel, and the values. The words come from the
// catalogue when a message is shown, in the language of whoever shows it; column names and the
// values a file gives stay as the file has them, since they are the file's own words.

#include <cstdint>
#include <string>
#include <vector>

#include "image/display_locale.h"

namespace velquor {

struct ChannelCsvMessage {
    enum class Kind : std::uint8_t {
        // Lines that stop an import.
        QuoteNotClosed,      // line
        NoHeaderLine,        // (the file)
        NoColumn,            // column
        LocationNotChannel,  // line, given
        LocationRepeated,    // line, channel, earlierLine
        Unreadable,          // line, subject, given
        OffsetBelowZero,     // line, given
        DuplexUnknown,       // line, given
        ToneUnreadable,      // line, column, given
        DcsCodeUnreadable,   // line, column, given
        PolarityUnreadable,  // line, given
        NotInLayout,         // line, column, given: a Tone or CrossMode the layout lacks
        ModeUnknown,         // line, given
        NoChannelListed,     // (the file): a header line and nothing else
        DecimalComma,        // line, column, given: a decimal comma in a ','-separated file
        NotDecoded,          // (the file): UTF-16 that ends inside a character
        ColumnRepeated,      // line, column: the header line names a layout's column twice
        MoreFields,          // line, count (its fields), total (the header line's)
        MoreFieldsComma,     // the same in a ','-separated file: a decimal comma may be why
        // Values an import entered otherwise than the file gave them.
        OutsideBand,          // line, channel, subject, given, set (MHz)
        PutOnRaster,          // line, channel, subject, given, set (MHz)
        ToneBecomes,          // line, channel, column, given, set
        DcsCodeBecomes,       // line, channel, column, given, set
        TransmitToneDropped,  // line, channel
        PowerBecomes,         // line, channel, given, set
        SkipBecomes,          // line, channel, given
        BusyLockBecomes,      // line, channel, given
        BusyLockNotCarried,   // line, channel: no BusyLock column, another receive frequency
        OffStepRaster,        // line, channel, column, given (MHz), set (the TStep, kHz)
        ProbablyRounded,      // line, channel, subject, column, given, set (what it held, MHz)
        UnusedByTone,         // line, channel, column, given, set (the Tone)
        UnusedByCrossMode,    // line, channel, column, given, set (the CrossMode)
        UnusedByDuplex,       // line, channel, given (the Offset), set (the Duplex)
        IgnoredColumn,        // column, count: rows with a value the radio cannot keep
        // Tones an export could not write, each written as no tone.
        TransmitToneNotExported,  // channel
        ReceiveToneNotExported,   // channel
        // The last message of a list cut short: count more were left out.
        More,
    };
    // What a frequency message speaks of: the value of the column itself, the transmit
    // frequency a "split" line holds in its column (Offset), or the transmit frequency that
    // Duplex and Offset work out from Frequency.
    enum class Subject : std::uint8_t { Column, TransmitFrequencyIn, TransmitFrequency };

    Kind kind{};
    int line = 0;     // the line of the file, 1 for the header; 0 when the message has none
    int channel = 0;  // 1..128; 0 when the message has none
    Subject subject = Subject::Column;
    std::string column{};  // a column name of the layout
    std::string given{};   // the value as the file gives it
    std::string set{};     // the value entered instead
    int earlierLine = 0;   // the line that listed the same Location first
    int count = 0;         // a number the message tells (see the kinds)
    int total = 0;

    bool operator==(const ChannelCsvMessage&) const = default;
};

// True for the kinds that tell a value entered otherwise than the file gave it.
bool IsAdjustment(ChannelCsvMessage::Kind kind);

// The message as one line of text. The command line shows it in English; a window in its own
// language.
std::string ChannelCsvMessageText(const ChannelCsvMessage& message, Language language);

// The messages as lines, at most `most` of them and then one line "and N more": a window lists
// at most 20, the command line 1,000. A list that ends in a More message counts the messages it
// left out among the more.
inline constexpr std::size_t ShownMessagesInWindow = 20;
inline constexpr std::size_t ShownMessagesOnCommandLine = 1000;
std::vector<std::string> ChannelCsvMessageTexts(const std::vector<ChannelCsvMessage>& messages,
                                                Language language,
                                                std::size_t most = ShownMessagesInWindow);

// The most messages a list keeps: a file of a million bad lines keeps the first thousand, which
// is as many as anyone is shown, and one More message that counts the rest.
inline constexpr std::size_t KeptCsvMessages = ShownMessagesOnCommandLine;

// Adds a message to a list, or counts it in the list's last message, a More, once the list holds
// KeptCsvMessages. Values are kept only as far as a message shows them (41 characters).
void KeepCsvMessage(std::vector<ChannelCsvMessage>& list, ChannelCsvMessage message);

// Messages in a list, those a More message counts included.
std::size_t CsvMessageCount(const std::vector<ChannelCsvMessage>& list);

}  // namespace velquor
