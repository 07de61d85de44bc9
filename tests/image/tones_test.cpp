#include <gtest/gtest.h>

#include "image/tones.h"

namespace velquor {
namespace {

TEST(ToneList, OrderAndForms) {
    const auto list = BuildToneList({Language::English, '.'});
    ASSERT_EQ(list.size(), 261u);
    EXPECT_EQ(list[0], "None");
    EXPECT_EQ(list[1], "67.0");
    EXPECT_EQ(list[13], "100.0");
    EXPECT_EQ(list[50], "254.1");
    EXPECT_EQ(list[51], "D023N");
    EXPECT_EQ(list[155], "D754N");
    EXPECT_EQ(list[156], "D023I");
    EXPECT_EQ(list[260], "D754I");
    EXPECT_EQ(BuildToneList({Language::Chinese, ','})[0], "无");
    EXPECT_EQ(BuildToneList({Language::Chinese, ','})[2], "69,3");
}

TEST(ToneList, EveryEntryIsWhatItsStoredWordDecodesTo) {
    // A decoded standard tone must equal its list entry, or the tone editor could not show it.
    for (const DisplayLocale& locale : {DisplayLocale{Language::English, '.'}, DisplayLocale{Language::Chinese, ','}}) {
        const auto list = BuildToneList(locale);
        for (const auto& text : list) {
            ToneWord word;
            ASSERT_TRUE(EncodeToneWord(text, locale, word)) << text;
            EXPECT_EQ(DecodeToneWord(word, locale), text);
        }
    }
}

}  // namespace
}  // namespace velquor
