// SPDX-License-Identifier: GPL-3.0-or-later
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
        // insert() reports false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        const auto found = WordNamed(entry.name);
        // This must stop the test on a miss, since the next line dereferences the result.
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
    // These texts are compared letter by letter, spelling and brackets included, so a change to
    // one of them in the catalogue has to be made here as well.
    EXPECT_EQ(Text(Word::PowerHigh, Language::English), "Hight");
    EXPECT_EQ(Text(Word::PowerHigh, Language::Chinese), "高");
    EXPECT_EQ(Text(Word::MenuSettingsLock, Language::English), "Lock(&L))");
    EXPECT_EQ(Text(Word::FrequencyRange, Language::English), "Frequence Range:");
    EXPECT_EQ(Text(Word::FunctionSettings, Language::English), "Funtions Settings");
}

TEST(Catalogue, OneEntryPerWord) {
    // Two entries with the same pair of texts would be one word under two names.
    std::set<std::pair<std::string_view, std::string_view>> pairs;
    // Sharing a text in one language is allowed; only a pair that agrees in both counts as a
    // repeat.
    for (const WordEntry& entry : WordEntries())
        EXPECT_TRUE(pairs.insert({entry.english, entry.chinese}).second) << entry.name;
}

TEST(Catalogue, ChineseTextsAreTranslated) {
    // Only model names, the VOX label and the few words the radio family never translated read
    // alike in both languages; any other alike pair is a translation left out.
    const std::set<std::string_view> alike{"ModelK37",       "ModelT54", "SettingVox",
                                           "NoiseDeviation", "TuneOk",   "TuneApply"};
    // The check works both ways: an entry with equal texts must be in the set, and an entry in the
    // set must have equal texts. Translating one of the six therefore means taking its name out of
    // the set.
    for (const WordEntry& entry : WordEntries())
        EXPECT_EQ(entry.english == entry.chinese, alike.count(entry.name) == 1) << entry.name;
}

TEST(Catalogue, PatternsHoldTheSamePlacesInBothLanguages) {
    for (const WordEntry& entry : WordEntries()) {
        // Counts how often a mark occurs. The search resumes two characters on, the length of a
        // mark such as %1.
        const auto places = [](std::string_view text, std::string_view mark) {
            int n = 0;
            for (auto at = text.find(mark); at != std::string_view::npos;
                 at = text.find(mark, at + 2))
                ++n;
            return n;
        };
        // Each place once in each language, numbered from %1 without a gap.
        bool gap = false;
        // The gap flag remembers that a lower number was missing. A text with %1 and %3 passes at
        // 2, which sets the flag, and fails at 3. Looking at the English count is enough, because
        // the Chinese one is expected to equal it.
        for (char digit = '1'; digit <= '9'; ++digit) {
            // The braces build a string of two characters. With parentheses the first argument
            // would be taken as a repeat count.
            const std::string mark{'%', digit};
            const int english = places(entry.english, mark);
            EXPECT_EQ(english, places(entry.chinese, mark)) << entry.name << " " << mark;
            EXPECT_LE(english, 1) << entry.name << " " << mark;
            EXPECT_FALSE(gap && english) << entry.name << " " << mark;
            gap = gap || english == 0;
        }
    }
    EXPECT_EQ(Fill(Word::SecondsValue, Language::English, "15"), "15S");
    EXPECT_EQ(Fill(Word::SecondsValue, Language::Chinese, "0.5"), "0.5秒");
    EXPECT_EQ(Fill(Word::SquelchLevelValue, Language::English, "3"), "Level 3");
    EXPECT_EQ(Fill(Word::SquelchLevelValue, Language::Chinese, "3"), "3 级");
    // A text without a place ignores the value it is given.
    EXPECT_EQ(Fill(Word::NoTone, Language::English, "3"), "None");
    // Several places, filled in the order of the values; a value is not read for places.
    EXPECT_EQ(Fill(Word::CsvLocationRepeated, Language::English, {"7", "2"}),
              "Location 7 is already on line 2");
    EXPECT_EQ(Fill(Word::CsvLocationRepeated, Language::Chinese, {"7", "2"}),
              "Location 7 已在第 2 行出现过");
    // Filling one place after another over the whole text would fail here: the %2 put in for the
    // first value would then be replaced by the second one.
    EXPECT_EQ(Fill(Word::CsvUnreadable, Language::English, {"%2", "x%1"}),
              "%2 \"x%1\" cannot be read");
    // With fewer values than places, the places left over stay in the text as they are, here %3.
    EXPECT_EQ(Fill(Word::CsvOutsideBand, Language::English, {"Frequency", "500"}),
              "Frequency 500 MHz is outside the band, set to %3 MHz");
}

TEST(Catalogue, NumberedTextsAreCatalogueWords) {
    // The resource numbers the radio's texts are known by: English at the number, Chinese at the
    // number + 1000.
    const struct {
        // The English number; the loop adds 1000 for the Chinese text, so 1137 is "None" and 2137
        // is "无".
        int id;
        std::string_view english, chinese;
    } numbered[] = {
        {1107, "Embedded Message", "嵌入信息"},
        {1135, "&Close", "关闭(&C)"},
        {1137, "None", "无"},
        {1156, "&OK", "确定(&O)"},
        {1319, "Incorrect File Type.", "文件类型不正确。"},
        {1320, "File has been modified, save it now?", "文件已被修改，是否保存？"},
        {1322, "All data will be cleared.", "所有数据将被清空。"},
        {1495, "Alert!", "警告!"},
        {1654, "Frequency is out of range", "频率超出范围."},
        {1655, "Caution", "注意"},
    };
    for (const auto& [id, english, chinese] : numbered) {
        EXPECT_EQ(NumberedText(id), english) << id;
        EXPECT_EQ(NumberedText(id + 1000), chinese) << id;
    }
    EXPECT_EQ(NumberedText(2137), "无");
    EXPECT_EQ(NumberedText(1655), "Caution");
    // A number without a text gives an empty one. 3137 and 137 lie 2000 above and 1000 below 1137,
    // which shows that the offset counts once and only upwards.
    EXPECT_EQ(NumberedText(1136), "");
    EXPECT_EQ(NumberedText(3137), "");
    EXPECT_EQ(NumberedText(137), "");
}

// The lists are read by position, so inserting or moving a word shifts the ones after it. Only a
// few positions are sampled here, and a swap between two others would pass unnoticed.
TEST(Catalogue, ListsNameTheirWords) {
    EXPECT_EQ(Text(ChannelColumnWords[2], Language::English), "QT/DQT");
    EXPECT_EQ(Text(ChannelColumnWords[4], Language::Chinese), "亚音频");
    // The expected text has a single backslash, W\N; the second one is the C++ escape.
    EXPECT_EQ(Text(ChannelColumnWords[7], Language::English), "W\\N");
    EXPECT_EQ(Text(FunctionSettingWords[0], Language::Chinese), "语言通知");
    EXPECT_EQ(Text(FunctionSettingWords[12], Language::English), "End of TX Tone");
    EXPECT_EQ(Text(EnableItemWords[0], Language::Chinese), "禁止");
    EXPECT_EQ(Text(ScreenDisplayItemWords[1], Language::Chinese), "关闭");
    EXPECT_EQ(Text(VoiceNoticeItemWords[2], Language::English), "English");
}

}  // namespace
}  // namespace velquor
