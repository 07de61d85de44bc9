#pragma once
// The channel table as a model over the document's image. Every cell is a rendering of a channel
// read from its record, in the language in force; nothing is kept beside the image, so a language
// switch, a load or an undo is only a refresh. Edits come in as changes to the image, each one
// step on the window's undo stack (ImageEdit), so that every change can be taken back byte for
// byte.
//
// Row r (0-based) is channel r; column 0 is its number, columns 1..8 its ChannelTexts.

#include <QAbstractTableModel>
#include <QUndoCommand>
#include <functional>

#include "image/memory_image.h"
#include "image/program_state.h"

class QUndoStack;

namespace velquor {

// One undoable change to rows first..last of the image: the rows as they were and as the change
// left them. Undo and redo copy them back and let the window refresh what shows them.
class ImageEdit : public QUndoCommand {
public:
    ImageEdit(const QString& text, MemoryImage& image, const MemoryImage& before, int firstRow, int lastRow,
              std::function<void()> refresh);
    void undo() override;
    void redo() override;
    bool changesNothing() const { return before_ == after_; }

private:
    void put(const ImageRows& rows);
    MemoryImage& image_;
    ImageRows before_, after_;
    std::function<void()> refresh_;
    bool applied_ = true;  // the change is already in the image when the command is pushed
};

class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ChannelTableModel(ProgramState& state, QUndoStack& undo, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString cellText(int channel, int column) const;
    int channelCount() const { return channels_; }

    // Lays the table out again (channel count of the model in force) and shows the image anew.
    void reset();
    // The image changed under the table (a load, an undo): every cell is shown anew.
    void refresh();
    // Applies change to the image as one undo step named text; rows 0..129 (the channels, the
    // settings and the scan bitmap) are what it may touch. Nothing is recorded when nothing changed.
    void edit(const QString& text, const std::function<void(MemoryImage&)>& change);

signals:
    void imageEdited();

private:
    ProgramState& state_;
    QUndoStack& undo_;
    int channels_ = 128;
};

}  // namespace velquor
