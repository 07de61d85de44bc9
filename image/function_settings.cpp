// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/function_settings.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "image/catalogue.h"

namespace velquor {

namespace {
// Screen Dis Time stores the seconds its item shows; Screen Dis stores 4 or 6.
constexpr std::array<int, 6> kScreenTimes{5, 10, 15, 20, 30, 60};
constexpr std::array<int, 2> kScreenDisplay{4, 6};
// Highest stored value of the settings whose item index equals the stored value.
constexpr int kMaxSquelch = 9, kMaxVoxGain = 10, kMaxVoxDelay = 5, kMaxVolume = 10;
// The stored byte counts steps of 15 seconds from 1, so 40 is the longest time, 600 seconds.
constexpr int kMaxTimeOutSteps = 40;

// A value missing from the list gives item 0, the same as the first entry: a Screen Dis Time byte
// of 7 shows as 5.
int IndexIn(std::span<const int> values, int v) {
    const auto it = std::find(values.begin(), values.end(), v);
    return it == values.end() ? 0 : static_cast<int>(it - values.begin());
}

int OnOff(int v) {
    return v == 0 ? 0 : 1;
}
// An out-of-range byte falls back to item 0 rather than to the nearest limit: a squelch byte of 12
// gives 0, not 9.
int UpTo(int v, int max) {
    return v > max ? 0 : v;
}
}  // namespace

FunctionBytes DefaultFunctionSettings() {
    // Stored bytes, not item indices: Time-out Timer 4 is item 3 (60 seconds), Screen Dis Time 5
    // is item 0, and Vox Delay 4 is item 4 (2.0 seconds).
    return {1, 4, 4, 1, 1, 0, 0, 4, 0, 5, 5, 4, 0};
}

FunctionItems LoadFunctionItems(const FunctionBytes& b, const FunctionItems& current) {
    using namespace setting;
    FunctionItems items{};
    items[VoiceNotice] = b[VoiceNotice] <= 2 ? b[VoiceNotice] : current[VoiceNotice];
    // Bytes count from 1 and items from 0. Byte 0 becomes -1, which equals NoItem, and
    // StoreFunctionItems turns that back into 0; a byte above 40 gives item 0.
    items[TimeOutTimer] = b[TimeOutTimer] > kMaxTimeOutSteps ? 0 : b[TimeOutTimer] - 1;
    items[SquelchLevel] = UpTo(b[SquelchLevel], kMaxSquelch);
    items[BatterySave] = OnOff(b[BatterySave]);
    items[Beep] = OnOff(b[Beep]);
    items[Vox] = OnOff(b[Vox]);
    items[VoxGain] = UpTo(b[VoxGain], kMaxVoxGain);
    items[VoxDelay] = UpTo(b[VoxDelay], kMaxVoxDelay);
    items[KeyLock] = OnOff(b[KeyLock]);
    items[CurrentVolume] = UpTo(b[CurrentVolume], kMaxVolume);
    items[ScreenDisTime] = IndexIn(kScreenTimes, b[ScreenDisTime]);
    items[ScreenDis] = IndexIn(kScreenDisplay, b[ScreenDis]);
    items[EndOfTxTone] = OnOff(b[EndOfTxTone]);
    return items;
}

FunctionBytes StoreFunctionItems(const FunctionItems& items, const FunctionBytes& bytes) {
    using namespace setting;
    FunctionBytes b = bytes;
    // Voice Notice and Time-out Timer store the index itself (plus one), so "no item" becomes
    // 255 and 0 there; every other setting without a chosen item keeps its byte.
    b[VoiceNotice] = static_cast<std::uint8_t>(items[VoiceNotice] & 0xFF);
    b[TimeOutTimer] = static_cast<std::uint8_t>((items[TimeOutTimer] + 1) & 0xFF);
    // For these settings the index is the byte. Only NoItem is filtered out, so any other index is
    // narrowed to a byte without a range check.
    for (int k : {SquelchLevel, BatterySave, Beep, Vox, VoxGain, VoxDelay, KeyLock, CurrentVolume,
                  EndOfTxTone}) {
        if (items[k] != NoItem) b[k] = static_cast<std::uint8_t>(items[k]);
    }
    // The range test guards the table lookup and also covers NoItem: -1 fails it, so the byte
    // copied from the input stays. Item 3 stores 20.
    if (items[ScreenDisTime] >= 0 && items[ScreenDisTime] < static_cast<int>(kScreenTimes.size()))
        b[ScreenDisTime] = static_cast<std::uint8_t>(kScreenTimes[items[ScreenDisTime]]);
    if (items[ScreenDis] >= 0 && items[ScreenDis] < static_cast<int>(kScreenDisplay.size()))
        b[ScreenDis] = static_cast<std::uint8_t>(kScreenDisplay[items[ScreenDis]]);
    return b;
}

FunctionBytes StoreFunctionChoice(const FunctionBytes& bytes, int i, int item) {
    FunctionItems items;
    items.fill(NoItem);
    items[static_cast<std::size_t>(i)] = item;
    FunctionBytes result = bytes;
    // Only byte i is taken from the full conversion. With every other item at NoItem, that
    // conversion also sets Voice Notice to 255 and Time-out Timer to 0, which must not reach the
    // result. i must be 0..12.
    result[static_cast<std::size_t>(i)] =
        StoreFunctionItems(items, bytes)[static_cast<std::size_t>(i)];
    return result;
}

FunctionBytes ReadFunctionBytes(const MemoryImage& image) {
    FunctionBytes b;
    for (int k = 0; k < FunctionSettingCount; ++k) b[k] = image.at(rows::FunctionSettings, k);
    return b;
}

void WriteFunctionBytes(MemoryImage& image, const FunctionBytes& bytes) {
    // Bytes 13..15 of the row are left as they are.
    for (int k = 0; k < FunctionSettingCount; ++k) image.at(rows::FunctionSettings, k) = bytes[k];
}

std::string FunctionSettingLabel(int i, Language language) {
    return std::string(Text(FunctionSettingWords[i], language));
}

// The position of a text is the item index that the load and store functions use, so the order
// here must match their tables. An i outside 0..12 gives an empty list.
std::vector<std::string> FunctionSettingItems(int i, const DisplayLocale& locale) {
    using namespace setting;
    const Language language = locale.language;
    std::vector<std::string> items;
    auto words = [&](std::span<const Word> list) {
        for (Word w : list) items.emplace_back(Text(w, language));
    };
    auto numbers = [&](int from, int to) {
        for (int v = from; v <= to; ++v) items.push_back(std::to_string(v));
    };
    switch (i) {
        case VoiceNotice:
            words(VoiceNoticeItemWords);
            break;
        case TimeOutTimer:
            // k is the byte that gets stored: the first item reads 15 and stores 1, the last reads
            // 600 and stores 40.
            for (int k = 1; k <= kMaxTimeOutSteps; ++k)
                items.push_back(Fill(Word::SecondsValue, language, std::to_string(15 * k)));
            break;
        case SquelchLevel:
            for (int k = 0; k <= kMaxSquelch; ++k)
                items.push_back(Fill(Word::SquelchLevelValue, language, std::to_string(k)));
            break;
        case BatterySave:
        case Beep:
            words(EnableItemWords);
            break;
        case Vox:
        case KeyLock:
        case EndOfTxTone:
            words(SwitchItemWords);
            break;
        case VoxGain:
            // Off takes position 0, so the numbers start at 1 and each gain's index equals its
            // value.
            items.emplace_back(Text(Word::Off, language));
            numbers(1, kMaxVoxGain);
            break;
        case VoxDelay:
            // Tenths of a second, from 0.3 to 3.0. The six entries match kMaxVoxDelay, whose
            // highest index is 5.
            for (int tenths : {3, 5, 10, 15, 20, 30})
                items.push_back(
                    Fill(Word::SecondsValue, language, FormatScaled(tenths, 1, locale.decimal)));
            break;
        case CurrentVolume:
            numbers(0, kMaxVolume);
            break;
        case ScreenDisTime:
            for (int s : kScreenTimes) items.push_back(std::to_string(s));
            break;
        case ScreenDis:
            // Item 0 stores 4 (display on), item 1 stores 6 (display off); both languages name
            // a stored value alike.
            words(ScreenDisplayItemWords);
            break;
        default:
            break;
    }
    return items;
}

std::array<std::string, FunctionSettingCount> ShownFunctionItems(const MemoryImage& image,
                                                                 const DisplayLocale& locale) {
    FunctionItems noChoice;
    noChoice.fill(NoItem);
    // The defaults supply the current choice that Voice Notice falls back on: an image byte above
    // 2 shows item 1, from the default byte 1.
    const FunctionItems startUp = LoadFunctionItems(DefaultFunctionSettings(), noChoice);
    const FunctionItems items = LoadFunctionItems(ReadFunctionBytes(image), startUp);
    std::array<std::string, FunctionSettingCount> shown;
    for (int i = 0; i < FunctionSettingCount; ++i) {
        const auto list = FunctionSettingItems(i, locale);
        // A Time-out Timer byte of 0 loads as -1, which fails this test and leaves the text empty.
        if (items[i] >= 0 && items[i] < static_cast<int>(list.size())) shown[i] = list[items[i]];
    }
    return shown;
}

}  // namespace velquor
