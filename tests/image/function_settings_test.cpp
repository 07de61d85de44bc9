// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "image/function_settings.h"

namespace velquor {
namespace {

// A panel with nothing selected. Passed as the current items, it makes visible which settings
// LoadFunctionItems leaves as they were, since those come back as NoItem.
FunctionItems NoChoice() {
    FunctionItems items;
    items.fill(NoItem);
    return items;
}

// Stored bytes and items differ in three places: the timer is stored one above its item (4 is item
// 3), while 5 at index 10 and 4 at index 11 are both item 0. Storing onto zeroed bytes proves that
// the nonzero values come from the items.
TEST(FunctionSettings, DefaultsLoadAndStoreBackUnchanged) {
    const FunctionBytes defaults = DefaultFunctionSettings();
    EXPECT_EQ(defaults, (FunctionBytes{1, 4, 4, 1, 1, 0, 0, 4, 0, 5, 5, 4, 0}));
    const FunctionItems items = LoadFunctionItems(defaults, NoChoice());
    EXPECT_EQ(items, (FunctionItems{1, 3, 4, 1, 1, 0, 0, 4, 0, 5, 0, 0, 0}));
    EXPECT_EQ(StoreFunctionItems(items, FunctionBytes{}), defaults);
}

// With 0xFF in each byte, the voice notice at index 0 keeps the panel's item, here 2. The others
// fall back to a fixed item, which is 1 for indexes 3, 4, 5, 8 and 12 and 0 for the rest.
TEST(FunctionSettings, ErasedRowLoadsAsItsFallbacks) {
    FunctionBytes erased;
    erased.fill(0xFF);
    FunctionItems current = NoChoice();
    current[0] = 2;
    EXPECT_EQ(LoadFunctionItems(erased, current), (FunctionItems{2, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1}));
}

// Loading and storing can change a byte. Timer 41 lies past the 40 entries, loads as item 0 and
// goes back as 1; timer 0 selects nothing and goes back as 0.
TEST(FunctionSettings, OutOfRangeValuesComeBackAsTheItemTheyLoadAs) {
    const struct {
        int setting;
        std::uint8_t stored;
        int item;
        std::uint8_t storedBack;
    } cases[] = {
        {setting::SquelchLevel, 12, 0, 0},     {setting::TimeOutTimer, 200, 0, 1},
        {setting::TimeOutTimer, 40, 39, 40},   {setting::TimeOutTimer, 41, 0, 1},
        {setting::TimeOutTimer, 0, NoItem, 0}, {setting::ScreenDisTime, 25, 0, 5},
        {setting::ScreenDisTime, 60, 5, 60},   {setting::ScreenDis, 0xFF, 0, 4},
        {setting::ScreenDis, 6, 1, 6},         {setting::ScreenDis, 5, 0, 4},
        {setting::BatterySave, 7, 1, 1},       {setting::VoxGain, 10, 10, 10},
        {setting::VoxGain, 11, 0, 0},          {setting::VoxDelay, 6, 0, 0},
        {setting::CurrentVolume, 10, 10, 10},  {setting::VoiceNotice, 2, 2, 2},
    };
    for (const auto& c : cases) {
        FunctionBytes bytes = DefaultFunctionSettings();
        bytes[c.setting] = c.stored;
        const FunctionItems items = LoadFunctionItems(bytes, NoChoice());
        EXPECT_EQ(items[c.setting], c.item) << c.setting << "=" << int(c.stored);
        EXPECT_EQ(StoreFunctionItems(items, bytes)[c.setting], c.storedBack) << c.setting << "=" << int(c.stored);
    }
}

// The list has three entries, 0 to 2, so a stored 3 selects none and the current item stays.
// Storing then replaces the 3 with 2.
TEST(FunctionSettings, VoiceNoticeAboveTwoKeepsThePanelsChoice) {
    FunctionBytes bytes = DefaultFunctionSettings();
    bytes[setting::VoiceNotice] = 3;
    FunctionItems current = NoChoice();
    current[setting::VoiceNotice] = 2;
    const FunctionItems items = LoadFunctionItems(bytes, current);
    EXPECT_EQ(items[setting::VoiceNotice], 2);
    EXPECT_EQ(StoreFunctionItems(items, bytes)[setting::VoiceNotice], 2);
}

// Without a selection, eleven settings keep the byte passed in. The first two are written all the
// same: the voice notice as 255 and the timer as 0.
TEST(FunctionSettings, NoItemChosen) {
    const FunctionBytes before{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const FunctionBytes after = StoreFunctionItems(NoChoice(), before);
    EXPECT_EQ(after, (FunctionBytes{255, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST(FunctionSettings, RowBytesThirteenToFifteenAreNeverTouched) {
    MemoryImage image;
    image.at(128, 13) = 0x11;
    image.at(128, 14) = 0x22;
    image.at(128, 15) = 0x33;
    // The row starts erased, so this write really changes bytes: the timer's 0xFF loads as item 0
    // and is stored as 1.
    WriteFunctionBytes(image, StoreFunctionItems(LoadFunctionItems(ReadFunctionBytes(image), NoChoice()),
                                                 ReadFunctionBytes(image)));
    EXPECT_EQ(image.at(128, 13), 0x11);
    EXPECT_EQ(image.at(128, 14), 0x22);
    EXPECT_EQ(image.at(128, 15), 0x33);
}

TEST(FunctionSettings, ItemLists) {
    const DisplayLocale en{Language::English, '.'};
    const DisplayLocale zh{Language::Chinese, ','};
    // Items are positions in these lists, so both languages need the same length for a stored
    // value to mean the same in each.
    const int sizes[13] = {3, 40, 10, 2, 2, 2, 11, 6, 2, 11, 6, 2, 2};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(FunctionSettingItems(i, en).size(), static_cast<std::size_t>(sizes[i])) << i;
        EXPECT_EQ(FunctionSettingItems(i, zh).size(), static_cast<std::size_t>(sizes[i])) << i;
    }
    // Forty steps of 15 seconds end at 600.
    EXPECT_EQ(FunctionSettingItems(setting::TimeOutTimer, en).back(), "600S");
    EXPECT_EQ(FunctionSettingItems(setting::TimeOutTimer, zh).front(), "15秒");
    EXPECT_EQ(FunctionSettingItems(setting::SquelchLevel, en)[9], "Level 9");
    EXPECT_EQ(FunctionSettingItems(setting::SquelchLevel, zh)[0], "0 级");
    EXPECT_EQ(FunctionSettingItems(setting::VoxDelay, en)[2], "1.0S");
    // The decimal sign comes from the locale passed in, not from the language's text.
    EXPECT_EQ(FunctionSettingItems(setting::VoxDelay, zh)[0], "0,3秒");
    EXPECT_EQ(FunctionSettingItems(setting::VoxGain, zh)[0], "关");
    EXPECT_EQ(FunctionSettingItems(setting::ScreenDisTime, en)[5], "60");
    // Both languages name a stored Screen Dis value alike: 4 is on, 6 is off.
    EXPECT_EQ(FunctionSettingItems(setting::ScreenDis, en), (std::vector<std::string>{"On", "Off"}));
    EXPECT_EQ(FunctionSettingItems(setting::ScreenDis, zh), (std::vector<std::string>{"开启", "关闭"}));
    EXPECT_EQ(StoreFunctionItems(FunctionItems{1, 3, 4, 1, 1, 0, 0, 4, 0, 5, 0, 0, 0}, {})[setting::ScreenDis], 4);
    EXPECT_EQ(FunctionSettingLabel(12, Language::Chinese), "发射结束提示音");
    EXPECT_EQ(FunctionSettingLabel(6, Language::English), "Vox Gain");
}

}  // namespace
}  // namespace velquor
