#pragma once
// New, Open, Save, Save As and the save question on closing: the logic of the File menu, over the
// program state. The window supplies its part through DocumentView (committing the grid and panel
// into the image, refreshing them afterwards) and answers questions through UserPrompts.

#include <string>

#include "image/band.h"
#include "image/program_state.h"
#include "platform/prompts.h"

namespace velquor {

class DocumentView {
public:
    virtual ~DocumentView() = default;
    // Commits an open cell editor of the channel grid (TransferFocus).
    virtual void commitCellEditor() = 0;
    // Moves every pending edit of the grid and the settings panel into the image (SaveAll).
    virtual void saveAll() = 0;
    // After New: the channels and the settings panel are filled again from the image.
    virtual void refreshAfterNew() = 0;
    // After Open: the band box shows the detected band (item 4 carries customText when the band is
    // a custom one) and the whole window is refreshed.
    virtual void refreshAfterOpen(const DetectedBand& band) = 0;
    // After a successful save: the document is as stored now.
    virtual void refreshAfterSave() {}
};

class FileCommands {
public:
    FileCommands(ProgramState& state, DocumentView& view, UserPrompts& prompts)
        : state_(state), view_(view), prompts_(prompts) {}

    // Asks "All data will be cleared."; on OK erases the channel rows.
    void NewFile();
    // Commits the window's edits, offers to save them, then loads a chosen data file.
    void OpenFile();
    // Loads the data file at path with Open's checks and messages, without asking anything first
    // (a file given on the command line at start-up).
    void LoadFile(const std::string& path);
    // Saves to CurrentFilePath, asking for a name while it is "Untitled". True when saved.
    bool SaveFile();
    // Always asks for a name. True when saved.
    bool SaveFileAs();
    // The save question when the main window is about to close. True when it may close: nothing
    // to save, the user said No, or the save succeeded.
    bool QueryClose();

private:
    // Asks where to save, suggesting suggestedName; the chosen path (with the data file extension)
    // becomes the document's. False when the user cancels.
    bool ChooseSaveTarget(const std::string& suggestedName);
    bool WriteDataFile();
    Answer AskToSaveChanges();
    void ShowOpenRefusal(const char* title);

    ProgramState& state_;
    DocumentView& view_;
    UserPrompts& prompts_;
};

}  // namespace velquor
