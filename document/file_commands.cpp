// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/file_commands.h"

#include <filesystem>
#include <string>

#include "document/window_texts.h"
#include "files/data_file_io.h"
#include "image/catalogue.h"
#include "image/texts.h"

namespace velquor {

namespace {
// Carries out the new, open, save and close commands by putting questions and file choices to
// prompts_ and handing the results to document_. Opening may pass through a save first, and
// LoadFile() replaces the document only when the file was read with status Ok. Both save commands
// end in WriteDataFile(), whose result travels back up, so an open or a close that depends on the
// save stops when it is false.
constexpr const char* kErrorTitle = "Error";
const std::string kProductTitle(ProductName);

// A name typed without an extension gets ".tw": the Open dialog lists only "*.tw", so a file
// saved as "edit1" could not be opened again from it.
std::string WithDataFileExtension(const std::string& chosen) {
    const std::filesystem::path path(chosen);
    // A path ending in a separator has no file name and stays as it is. So does "edit.1", whose
    // ".1" counts as an extension.
    if (path.has_filename() && !path.has_extension()) return chosen + "." + DataFileSuffix;
    return chosen;
}
}  // namespace

void FileCommands::NewFile() {
    // Asked even when nothing is modified; any answer but Ok leaves the document alone.
    if (prompts_.ask(NewFileQuestion(prefs_.language())) != Answer::Ok) return;
    document_.newFile();
}

Answer FileCommands::AskToSaveChanges() {
    return prompts_.ask(SaveChangesQuestion(prefs_.language()));
}

// One text serves these refusals and the caller picks the title: kErrorTitle for a file too large
// or malformed, the product title for a wrong length or magic.
void FileCommands::ShowOpenRefusal(const char* title) {
    prompts_.ask({std::string(Text(Word::IncorrectFileType, prefs_.language())), title, Buttons::Ok,
                  Icon::Error, Answer::Ok});
}

void FileCommands::OpenFile() {
    if (document_.isModified()) {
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
    // Edits the user chose not to save are still in the document here. They go only when
    // loadFile() runs, so cancelling this dialog or picking an unreadable file loses nothing.
    if (!chosen) return;
    LoadFile(*chosen);
}

void FileCommands::LoadFile(const std::string& path) {
    const LoadedDataFile loaded = LoadDataFile(path, prefs_.language());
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
    document_.loadFile(loaded.image, path);
}

bool FileCommands::SaveFile() {
    if (document_.hasPath()) return WriteDataFile(document_.path());
    const auto target = ChooseSaveTarget(std::string(UntitledPath) + ".tw");
    // A cancelled dialog gives false just as a failed write does; callers cannot tell them apart.
    return target && WriteDataFile(*target);
}

bool FileCommands::SaveFileAs() {
    const auto target =
        ChooseSaveTarget(document_.hasPath() ? document_.path() : std::string(UntitledPath));
    return target && WriteDataFile(*target);
}

std::optional<std::string> FileCommands::ChooseSaveTarget(const std::string& suggestedName) {
    FileDialogRequest request;
    request.fileName = suggestedName;
    request.confirmOverwrite = true;
    request.defaultSuffix = DataFileSuffix;
    const auto chosen = prompts_.chooseSaveFile(request);
    if (!chosen) return std::nullopt;
    return WithDataFileExtension(*chosen);
}

bool FileCommands::WriteDataFile(const std::string& path) {
    const FileWriteResult written = SaveDataFile(path, document_.image());
    if (!written.ok) {
        prompts_.ask({written.error, kProductTitle, Buttons::Ok, Icon::Warning, Answer::Ok});
        return false;
    }
    // Reached only after a successful write, so a failed one leaves the document's path and
    // modified state untouched.
    document_.markSaved(path);
    return true;
}

// True lets the close go ahead: nothing was modified, the user answered No, or the save asked for
// succeeded.
bool FileCommands::QueryClose() {
    if (!document_.isModified()) return true;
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
