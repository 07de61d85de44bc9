// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"

#include <QAction>

namespace velquor {

// Turns the plain document's events into Qt signals and keeps two actions in step with its
// history. The constructor registers one listener on core_, and heard() sorts what arrives:
// Changed and LockChanged refresh the actions, while Changed and Replaced go out as signals. Until
// bindUndoRedo() has supplied both actions, a refresh does nothing.
Document::Document(QObject* parent) : QObject(parent) {
    core_.setListener([this](ImageDocument::Event event) { heard(event); });
}

Document::~Document() {
    // Nobody may hear of the document once it is going.
    core_.setListener({});
}

void Document::heard(ImageDocument::Event event) {
    switch (event) {
        case ImageDocument::Event::Changed:
            refreshUndoRedo();
            emit changed();
            break;
        case ImageDocument::Event::Replaced:
            emit replaced();
            break;
        case ImageDocument::Event::LockChanged:
            refreshUndoRedo();
            break;
    }
}

void Document::bindUndoRedo(QAction* undo, QAction* redo, std::function<Language()> language,
                            std::function<void()> prepare) {
    undo_ = undo;
    redo_ = redo;
    language_ = std::move(language);
    connect(undo, &QAction::triggered, this, [this, prepare] {
        // Tested before prepare() runs, so that under the lock no pending edit is committed
        // either.
        if (core_.isLocked()) return;
        if (prepare) prepare();
        core_.undo();
    });
    connect(redo, &QAction::triggered, this, [this, prepare] {
        if (core_.isLocked()) return;
        if (prepare) prepare();
        core_.redo();
    });
    refreshUndoRedo();
}

void Document::refreshUndoRedo() {
    if (!undo_ || !redo_) return;
    const DocumentHistory& history = core_.history();
    // Calling an empty std::function throws, so English stands in when no language source was
    // given.
    const Language language = language_ ? language_() : Language::English;
    undo_->setText(QString::fromStdString(history.undoText(language)));
    redo_->setText(QString::fromStdString(history.redoText(language)));
    undo_->setEnabled(!core_.isLocked() && history.canUndo());
    redo_->setEnabled(!core_.isLocked() && history.canRedo());
}

}  // namespace velquor
