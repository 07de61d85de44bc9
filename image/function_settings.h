// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thirteen function settings of row 128 (byte k = setting k) and the item lists the settings
// panel shows for them. The panel works with item indices; these two conversions are the whole
// mapping between the bytes and the indices (-1 = no item chosen).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

inline constexpr int FunctionSettingCount = 13;
using FunctionBytes = std::array<std::uint8_t, FunctionSettingCount>;
using FunctionItems = std::array<int, FunctionSettingCount>;
inline constexpr int NoItem = -1;

namespace setting {
enum : int {
    VoiceNotice = 0,
    TimeOutTimer,
    SquelchLevel,
    BatterySave,
    Beep,
    Vox,
    VoxGain,
    VoxDelay,
    KeyLock,
    CurrentVolume,
    ScreenDisTime,
    ScreenDis,
    EndOfTxTone
};
}

// 1, 4, 4, 1, 1, 0, 0, 4, 0, 5, 5, 4, 0
FunctionBytes DefaultFunctionSettings();

// Image to panel. current holds the panel's present choices: a Voice Notice byte above 2 keeps
// the current choice of list 0.
FunctionItems LoadFunctionItems(const FunctionBytes& bytes, const FunctionItems& current);

// Panel to image. bytes holds the row's present content: a setting without a chosen item keeps
// its byte, except Voice Notice (255) and Time-out Timer (0).
FunctionBytes StoreFunctionItems(const FunctionItems& items, const FunctionBytes& bytes);

// One setting chosen in the panel: byte i as StoreFunctionItems stores item for it, and every
// other byte exactly as it was, even one that no list item shows.
FunctionBytes StoreFunctionChoice(const FunctionBytes& bytes, int i, int item);

FunctionBytes ReadFunctionBytes(const MemoryImage& image);
void WriteFunctionBytes(MemoryImage& image, const FunctionBytes& bytes);

// The label of setting i in the panel ("Voice Notice" / "语言通知").
std::string FunctionSettingLabel(int i, Language language);

// The item list of setting i in the given language and number format.
std::vector<std::string> FunctionSettingItems(int i, const DisplayLocale& locale);

// The item each setting shows in the panel after opening an image, as text ("" when none), in
// setting order: what `velquor-cli show` and the channel card print beside the labels.
std::array<std::string, FunctionSettingCount> ShownFunctionItems(const MemoryImage& image,
                                                                 const DisplayLocale& locale);

}  // namespace velquor
