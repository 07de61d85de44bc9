#pragma once
// Message boxes and file dialogs on screen, for the window and every dialog it opens.

#include <QPointer>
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

// "tw Files (*.tw)|*.tw" becomes the toolkit's "tw Files (*.tw)".
QString QtFileFilter(const std::string& filter);

}  // namespace velquor
