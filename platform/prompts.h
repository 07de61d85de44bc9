// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions the program asks the user: message boxes and the open and save dialogs.
// The window answers them with real dialogs, the command line on the terminal, tests by script.

#include <optional>
#include <string>

namespace velquor {

enum class Buttons { Ok, OkCancel, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };
enum class Icon { None, Information, Warning, Error };  // Warning is also the exclamation mark

struct Message {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultButton = Answer::Ok;  // the button Enter presses
    // A question whose Yes and No stand for two named choices (YesNoCancel only): the words on
    // those buttons instead of the toolkit's own.
    std::string yesText{};
    std::string noText{};
};

inline constexpr const char* DataFileFilter = "tw Files (*.tw)|*.tw";
inline constexpr const char* DataFileSuffix = "tw";

struct FileDialogRequest {
    std::string fileName;                 // the name the dialog proposes
    std::string filter = DataFileFilter;  // "description|pattern"
    bool mustExist = false;               // open: the file must exist
    bool hideReadOnly = false;            // open: no read-only check box
    bool confirmOverwrite = false;        // save: ask before replacing an existing file
    std::string defaultSuffix;            // save: added to a typed name without an extension
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual Answer ask(const Message& message) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;
};

}  // namespace velquor
