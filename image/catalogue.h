// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every word the program shows, in English and in Chinese, looked up by name. Windows, message
// boxes and the command line take their texts from here; no other code chooses a word by
// language. A text holding "%1" is a pattern: Fill puts a value in its place.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "image/catalogue_words.h"  // VELQUOR_WORDS
#include "image/display_locale.h"

namespace velquor {

enum class Word : std::uint16_t {
#define VELQUOR_WORD_NAME(name, english, chinese) name,
    VELQUOR_WORDS(VELQUOR_WORD_NAME)
#undef VELQUOR_WORD_NAME
};

struct WordEntry {
    Word word;
    std::string_view name;
    std::string_view english;
    std::string_view chinese;
};

// All entries, in the order of Word.
std::span<const WordEntry> WordEntries();

// The text of a word in a language.
std::string_view Text(Word word, Language language);

// The numbered texts the radio family's programs have always kept: each number holds a word's
// English text and the number + 1000 its Chinese text (EmbeddedMessage 1107/2107, Close 1135,
// NoTone 1137, Ok 1156, IncorrectFileType 1319, FileModified 1320, AllDataCleared 1322, Alert
// 1495, FrequencyOutOfRange 1654, Caution 1655). "" for a number that holds none.
std::string_view NumberedText(int number);

// A pattern word with value put in place of its "%1".
std::string Fill(Word word, Language language, std::string_view value);

// A pattern word with its places "%1", "%2", ... filled by the values in order. A value is put
// in as it is: a "%2" inside a value (a file's text) is not a place.
std::string Fill(Word word, Language language, std::initializer_list<std::string_view> values);

// The word of an entry name ("NoTone"), if there is one.
std::optional<Word> WordNamed(std::string_view name);

// Lists ---------------------------------------------------------------------------------------

// The channel grid's column headers, columns 0..8.
inline constexpr std::array<Word, 9> ChannelColumnWords{
    Word::ColumnChannel,     Word::ColumnRxFrequency, Word::ColumnTone,
    Word::ColumnTxFrequency, Word::ColumnTone,        Word::ColumnPower,
    Word::ColumnBusyLock,    Word::ColumnBandwidth,   Word::ColumnScanAdd};

// The labels of the thirteen function settings, in panel order.
inline constexpr std::array<Word, 13> FunctionSettingWords{
    Word::SettingVoiceNotice,   Word::SettingTimeOutTimer,  Word::SettingSquelchLevel,
    Word::SettingBatterySave,   Word::SettingBeep,          Word::SettingVox,
    Word::SettingVoxGain,       Word::SettingVoxDelay,      Word::SettingKeyLock,
    Word::SettingCurrentVolume, Word::SettingScreenDisTime, Word::SettingScreenDis,
    Word::SettingEndOfTxTone};

// Item lists of the function settings that choose among words.
inline constexpr std::array<Word, 3> VoiceNoticeItemWords{Word::Off, Word::LanguageChinese,
                                                          Word::LanguageEnglish};
inline constexpr std::array<Word, 2> EnableItemWords{Word::Disabled, Word::Enabled};
inline constexpr std::array<Word, 2> SwitchItemWords{Word::Off, Word::On};
inline constexpr std::array<Word, 2> ScreenDisplayItemWords{Word::DisplayOn, Word::DisplayOff};

// The four tuning items (rows 1..4), the deviation kinds (columns 1..4) and the band grid's
// three captions.
inline constexpr std::array<Word, 4> TuningItemWords{
    Word::TunePowerHigh, Word::TunePowerLow, Word::TuneSquelchWide, Word::TuneSquelchNarrow};
inline constexpr std::array<Word, 4> DeviationKindWords{Word::QtDeviation, Word::DqtDeviation,
                                                        Word::VoiceDeviation, Word::NoiseDeviation};
inline constexpr std::array<Word, 3> FreqSetWords{Word::BandMin, Word::BandMax, Word::FreqBand};

}  // namespace velquor
