// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New, Open, Save, Save As and the save question on closing: the File menu's dialogue with the
// user over the document. The window commits an open cell editor before it calls any of these;
// everything else the commands need is in the document, and the window follows the document's
// changes by itself.

#include <string>

#include "document/image_document.h"
#include "image/program_state.h"
#include "platform/prompts.h"

namespace velquor {

class FileCommands {
public:
    // prefs gives the language of every question; all three must outlive the commands.
    FileCommands(ImageDocument& document, const ProgramState& prefs, UserPrompts& prompts)
        : document_(document), prefs_(prefs), prompts_(prompts) {}

    // Asks "All data will be cleared."; on OK erases the channel rows, a new starting point.
    void NewFile();
    // Offers to save the changes, then loads a chosen data file.
    void OpenFile();
    // Loads the data file at path with Open's checks and messages, without asking anything first
    // (a file given on the command line at start-up).
    void LoadFile(const std::string& path);
    // Saves to the document's file, asking for a name while it has none. True when saved.
    bool SaveFile();
    // Always asks for a name. True when saved.
    bool SaveFileAs();
    // The save question when the main window is about to close. True when it may close: nothing
    // to save, the user said No, or the save succeeded.
    bool QueryClose();

private:
    // Asks where to save, suggesting suggestedName; the chosen path gets the data file extension.
    // Nothing when the user cancels.
    std::optional<std::string> ChooseSaveTarget(const std::string& suggestedName);
    bool WriteDataFile(const std::string& path);
    Answer AskToSaveChanges();
    void ShowOpenRefusal(const char* title);

    ImageDocument& document_;
    const ProgramState& prefs_;
    UserPrompts& prompts_;
};

}  // namespace velquor
