// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/program_state.h"

#include "image/band.h"
#include "image/tones.h"

namespace velquor {

std::uint8_t LanguageFlagFromStored(std::string_view stored) {
    if (stored.empty()) return 1;
    return LeadingNumber(stored) == 1.0 ? 1 : 0;
}

ProgramState StartingPreferences(std::string_view storedLanguage, char decimal) {
    ProgramState prefs;
    // The port isn't set here and keeps its initial value of 1.
    prefs.LanguageFlag = LanguageFlagFromStored(storedLanguage);
    prefs.decimal = decimal;
    return prefs;
}

MemoryImage FreshImage() {
    MemoryImage image;
    InitImage(image);
    BandState band;  // band 0
    // Has to follow InitImage, which fills the whole image and writes its own limits; the other
    // way round, those would replace the limits of band 0.
    ApplyBand(band, image);
    return image;
}

}  // namespace velquor
