#include "image/program_state.h"

#include "image/tones.h"

namespace velquor {

std::uint8_t LanguageFlagFromStored(std::string_view stored) {
    if (stored.empty()) return 1;
    return LeadingNumber(stored) == 1.0 ? 1 : 0;
}

MemoryImage FreshImage() {
    MemoryImage image;
    ImageSnapshot unused;
    InitImage(image, unused);
    BandState band;  // band 0
    ApplyBand(band, image);
    return image;
}

void StartUp(ProgramState& state, std::string_view storedLanguage, char decimal) {
    state.band = BandState{};
    state.LanguageFlag = LanguageFlagFromStored(storedLanguage);
    state.decimal = decimal;
    state.ModelIndex = 0;
    state.PortNumber = 1;
    state.ToneList = BuildToneList(state.locale());
    state.GridCols = 9;
    state.CurrentFilePath = std::string(UntitledPath);
    state.image = FreshImage();  // band 0, as the band state above says
    TakeSnapshot(state.image, state.snapshot);
}

}  // namespace velquor
