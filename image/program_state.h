#pragma once
// The state the program keeps beside the memory image, with its start-up values, and the
// start-up steps that need no window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

inline constexpr std::string_view UntitledPath = "Untitled";

struct ProgramState {
    std::uint8_t LanguageFlag = 1;    // 1 Chinese, 0 English
    std::uint8_t ModelIndex = 0;      // 0: 128-channel grid, 1: 16-channel grid
    std::uint8_t PortNumber = 1;      // the serial port COMn
    std::uint8_t CloneDirection = 0;  // 0 read from the radio, 1 write to it
    BandState band;
    std::vector<std::string> ToneList;
    std::string CurrentFilePath{UntitledPath};
    std::uint8_t GridCols = 9;
    std::uint8_t GridRows = 129;
    std::uint8_t EditRow = 1;
    std::uint8_t EditCol = 1;
    char decimal = '.';  // the user's decimal separator

    MemoryImage image;
    ImageSnapshot snapshot;

    Language language() const { return LanguageOfFlag(LanguageFlag); }
    DisplayLocale locale() const { return {language(), decimal}; }
};

// The stored "Language" setting as a flag: empty or absent gives 1 (Chinese); otherwise the
// number the text begins with, where only 1 means Chinese and anything else English.
std::uint8_t LanguageFlagFromStored(std::string_view stored);

// The image a fresh start holds: the default image with band 0 (400..480 MHz) applied.
MemoryImage FreshImage();

// The window-free part of the start-up: program state, tone list, default image with band 0
// applied, and a snapshot taken last so a fresh start counts as unmodified.
void StartUp(ProgramState& state, std::string_view storedLanguage, char decimal);

}  // namespace velquor
