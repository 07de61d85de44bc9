#include "files/file_commands.h"

#include <filesystem>
#include <string>

#include "files/data_file_io.h"
#include "image/catalogue.h"
#include "image/texts.h"

namespace velquor {

namespace {
constexpr const char* kErrorTitle = "Error";
const std::string kProductTitle(ProductName);

// A name typed without an extension gets ".tw": the Open dialog lists only "*.tw", so a file
// saved as "edit1" could not be opened again from it.
std::string WithDataFileExtension(const std::string& chosen) {
    const std::filesystem::path path(chosen);
    if (path.has_filename() && !path.has_extension()) return chosen + "." + DataFileSuffix;
    return chosen;
}
}  // namespace

void FileCommands::NewFile() {
    view_.commitCellEditor();
    const Language lang = state_.language();
    const Message question{std::string(Text(Word::AllDataCleared, lang)),
                           std::string(Text(Word::Alert, lang)), Buttons::OkCancel, Icon::Warning,
                           Answer::Cancel};
    if (prompts_.ask(question) != Answer::Ok) return;
    ClearChannels(state_.image, state_.snapshot);
    view_.refreshAfterNew();
}

Answer FileCommands::AskToSaveChanges() {
    const Message question{std::string(Text(Word::FileModified, state_.language())), kProductTitle,
                           Buttons::YesNoCancel, Icon::Warning, Answer::Yes};
    return prompts_.ask(question);
}

void FileCommands::ShowOpenRefusal(const char* title) {
    prompts_.ask({std::string(Text(Word::IncorrectFileType, state_.language())), title, Buttons::Ok,
                  Icon::Error, Answer::Ok});
}

void FileCommands::OpenFile() {
    // Edits still held in the grid and the panel count as changes and belong in the save that
    // the question offers.
    view_.commitCellEditor();
    view_.saveAll();
    if (IsModified(state_.image, state_.snapshot)) {
        switch (AskToSaveChanges()) {
            case Answer::Yes:
                if (!SaveFile()) return;  // never drop the edits behind a cancelled save
                break;
            case Answer::No:
                break;
            default:
                return;
        }
    }

    FileDialogRequest request;
    request.mustExist = true;
    request.hideReadOnly = true;
    const auto chosen = prompts_.chooseOpenFile(request);
    if (!chosen) return;
    LoadFile(*chosen);
}

void FileCommands::LoadFile(const std::string& path) {
    const LoadedDataFile loaded = LoadDataFile(path);
    using Status = LoadedDataFile::Status;
    switch (loaded.status) {
        case Status::Empty:
            return;  // an empty file is ignored without a word
        case Status::Unreadable:
            prompts_.ask({loaded.error, kProductTitle, Buttons::Ok, Icon::Warning, Answer::Ok});
            return;
        case Status::TooLarge:
        case Status::Malformed:
            ShowOpenRefusal(kErrorTitle);
            return;
        case Status::WrongLength:
        case Status::WrongMagic:
            ShowOpenRefusal(kProductTitle.c_str());
            return;
        case Status::Ok:
            break;
    }

    state_.image = loaded.image;
    state_.CurrentFilePath = path;
    TakeSnapshot(state_.image, state_.snapshot);
    const DetectedBand band = DetectBand(state_.band, state_.image, state_.locale());
    view_.refreshAfterOpen(band);
}

bool FileCommands::SaveFile() {
    view_.commitCellEditor();
    view_.saveAll();
    if (state_.CurrentFilePath == UntitledPath &&
        !ChooseSaveTarget(std::string(UntitledPath) + ".tw"))
        return false;
    return WriteDataFile();
}

bool FileCommands::SaveFileAs() {
    view_.commitCellEditor();
    view_.saveAll();
    if (!ChooseSaveTarget(state_.CurrentFilePath)) return false;
    return WriteDataFile();
}

bool FileCommands::ChooseSaveTarget(const std::string& suggestedName) {
    FileDialogRequest request;
    request.fileName = suggestedName;
    request.confirmOverwrite = true;
    request.defaultSuffix = DataFileSuffix;
    const auto chosen = prompts_.chooseSaveFile(request);
    if (!chosen) return false;
    state_.CurrentFilePath = WithDataFileExtension(*chosen);
    return true;
}

bool FileCommands::WriteDataFile() {
    const FileWriteResult written = SaveDataFile(state_.CurrentFilePath, state_.image);
    if (!written.ok) {
        prompts_.ask({written.error, kProductTitle, Buttons::Ok, Icon::Warning, Answer::Ok});
        return false;
    }
    TakeSnapshot(state_.image, state_.snapshot);
    view_.refreshAfterSave();
    return true;
}

bool FileCommands::QueryClose() {
    view_.commitCellEditor();
    view_.saveAll();
    if (!IsModified(state_.image, state_.snapshot)) return true;
    switch (AskToSaveChanges()) {
        case Answer::Yes:
            // The window stays open when the save is cancelled or fails: closing would lose the
            // edits the user just asked to keep.
            return SaveFileAs();
        case Answer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace velquor
