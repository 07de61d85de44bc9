#include "image/program_state.h"

#include "image/tones.h"

namespace velquor {

std::uint8_t LanguageFlagFromStored(std::string_view stored) {
    if (stored.empty()) return 1;
    return LeadingNumber(stored) == 1.0 ? 1 : 0;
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
    InitImage(state.image, state.snapshot);
    ApplyBand(state.band, state.image);
    TakeSnapshot(state.image, state.snapshot);
}

}  // namespace velquor
