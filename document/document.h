// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document as the Qt window sees it: a thin adapter over the plain ImageDocument. It owns the
// document, announces each of its changes to the views (changed(), replaced()), and binds the Edit
// menu's Undo and Redo actions to the one history. Everything the window changes, it changes
// through the document's own operations (core()); the adapter decides nothing.

#include <QObject>
#include <functional>

#include "document/image_document.h"

class QAction;

namespace velquor {

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    ImageDocument& core() { return core_; }
    const ImageDocument& core() const { return core_; }

    // Undo and redo: their texts name the step in the language language() gives, they are enabled
    // while there is a step to take and the document is not locked, and triggering one first runs
    // prepare (the window commits an open cell editor, so the step it makes is the one taken).
    void bindUndoRedo(QAction* undo, QAction* redo, std::function<Language()> language,
                      std::function<void()> prepare);
    // Names the steps again (after a language switch).
    void refreshUndoRedo();

signals:
    // The image, the band, the path, the modified state or the history changed.
    void changed();
    // A new starting point replaced everything (New, Open, a read, a band change): views lay
    // themselves out again. changed() follows.
    void replaced();

private:
    void heard(ImageDocument::Event event);

    ImageDocument core_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    std::function<Language()> language_;
};

}  // namespace velquor
