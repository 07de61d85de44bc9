// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and file dialogs on screen, for the window and every dialog it opens.

#include <QPointer>
#include <QFileDialog>
#include <QWidget>

#include "platform/prompts.h"

namespace velquor {

class QtPrompts : public UserPrompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer ask(const Message& message) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;

private:
    QPointer<QWidget> parent_;
};

// Sets up an open or save dialog as the program shows it: the request's name, filter and suffix,
// and icons that never look inside the files listed.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// "tw Files (*.tw)|*.tw" becomes the toolkit's "tw Files (*.tw)".
QString QtFileFilter(const std::string& filter);

}  // namespace velquor
