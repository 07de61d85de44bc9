#include "image/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "image/texts.h"

namespace velquor {
namespace {

TEST(Catalogue, EveryEntryHasBothTexts) {
    for (const WordEntry& entry : WordEntries()) {
        EXPECT_FALSE(entry.english.empty()) << entry.name;
        EXPECT_FALSE(entry.chinese.empty()) << entry.name;
    }
}

TEST(Catalogue, NamesAreUniqueAndFindTheirWord) {
    std::set<std::string_view> names;
    for (const WordEntry& entry : WordEntries()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        const auto found = WordNamed(entry.name);
        ASSERT_TRUE(found) << entry.name;
        EXPECT_EQ(*found, entry.word) << entry.name;
    }
    EXPECT_FALSE(WordNamed("NoSuchWord"));
    EXPECT_FALSE(WordNamed(""));
}

TEST(Catalogue, TextReturnsTheEntryOfItsLanguage) {
    for (const WordEntry& entry : WordEntries()) {
        EXPECT_EQ(Text(entry.word, Language::English), entry.english) << entry.name;
        EXPECT_EQ(Text(entry.word, Language::Chinese), entry.chinese) << entry.name;
    }
    EXPECT_EQ(Text(Word::PowerHigh, Language::English), "Hight");
    EXPECT_EQ(Text(Word::PowerHigh, Language::Chinese), "高");
    EXPECT_EQ(Text(Word::MenuSettingsLock, Language::English), "Lock(&L))");
    EXPECT_EQ(Text(Word::FrequencyRange, Language::English), "Frequence Range:");
    EXPECT_EQ(Text(Word::FunctionSettings, Language::English), "Funtions Settings");
}

TEST(Catalogue, OneEntryPerWord) {
    // Two entries with the same pair of texts would be one word under two names.
    std::set<std::pair<std::string_view, std::string_view>> pairs;
    for (const WordEntry& entry : WordEntries())
        EXPECT_TRUE(pairs.insert({entry.english, entry.chinese}).second) << entry.name;
}

TEST(Catalogue, ChineseTextsAreTranslated) {
    // Only model names, the VOX label and the few words the radio family never translated read
    // alike in both languages; any other alike pair is a translation left out.
    const std::set<std::string_view> alike{"ModelK37",       "ModelT54", "SettingVox",
                                           "NoiseDeviation", "TuneOk",   "TuneApply"};
    for (const WordEntry& entry : WordEntries())
        EXPECT_EQ(entry.english == entry.chinese, alike.count(entry.name) == 1) << entry.name;
}

TEST(Catalogue, PatternsHoldOnePlaceInBothLanguages) {
    for (const WordEntry& entry : WordEntries()) {
        const auto places = [](std::string_view text) {
            int n = 0;
            for (auto at = text.find("%1"); at != std::string_view::npos;
                 at = text.find("%1", at + 2))
                ++n;
            return n;
        };
        EXPECT_EQ(places(entry.english), places(entry.chinese)) << entry.name;
        EXPECT_LE(places(entry.english), 1) << entry.name;
    }
    EXPECT_EQ(Fill(Word::SecondsValue, Language::English, "15"), "15S");
    EXPECT_EQ(Fill(Word::SecondsValue, Language::Chinese, "0.5"), "0.5秒");
    EXPECT_EQ(Fill(Word::SquelchLevelValue, Language::English, "3"), "Level 3");
    EXPECT_EQ(Fill(Word::SquelchLevelValue, Language::Chinese, "3"), "3 级");
    EXPECT_EQ(Fill(Word::NoTone, Language::English, "3"), "None");
}

TEST(Catalogue, NumberedTextsAreCatalogueWords) {
    const std::pair<int, Word> numbered[] = {
        {text_id::EmbeddedMessage, Word::EmbeddedMessage},
        {text_id::Close, Word::Close},
        {text_id::NoTone, Word::NoTone},
        {text_id::Ok, Word::Ok},
        {text_id::IncorrectFileType, Word::IncorrectFileType},
        {text_id::FileModified, Word::FileModified},
        {text_id::AllDataCleared, Word::AllDataCleared},
        {text_id::Alert, Word::Alert},
        {text_id::FrequencyOutOfRange, Word::FrequencyOutOfRange},
        {text_id::Caution, Word::Caution},
    };
    for (const auto& [id, word] : numbered) {
        EXPECT_EQ(ResourceString(id), Text(word, Language::English)) << id;
        EXPECT_EQ(ResourceString(id + 1000), Text(word, Language::Chinese)) << id;
        EXPECT_EQ(ResourceText(id, Language::English), Text(word, Language::English)) << id;
        EXPECT_EQ(ResourceText(id, Language::Chinese), Text(word, Language::Chinese)) << id;
    }
    EXPECT_EQ(ResourceString(2137), "无");
    EXPECT_EQ(ResourceString(1655), "Caution");
    EXPECT_EQ(ResourceString(1136), "");
    EXPECT_EQ(ResourceString(3137), "");
    EXPECT_EQ(ResourceString(137), "");
}

TEST(Catalogue, ListsNameTheirWords) {
    EXPECT_EQ(Text(ChannelColumnWords[2], Language::English), "QT/DQT");
    EXPECT_EQ(Text(ChannelColumnWords[4], Language::Chinese), "亚音频");
    EXPECT_EQ(Text(ChannelColumnWords[7], Language::English), "W\\N");
    EXPECT_EQ(Text(FunctionSettingWords[0], Language::Chinese), "语言通知");
    EXPECT_EQ(Text(FunctionSettingWords[12], Language::English), "End of TX Tone");
    EXPECT_EQ(Text(EnableItemWords[0], Language::Chinese), "禁止");
    EXPECT_EQ(Text(ScreenDisplayItemWords[1], Language::Chinese), "关闭");
    EXPECT_EQ(Text(VoiceNoticeItemWords[2], Language::English), "English");
}

}  // namespace
}  // namespace velquor
