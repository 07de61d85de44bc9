#include "ui/main/channel_table_model.h"

#include <QColor>
#include <QUndoStack>
#include <algorithm>

#include "image/channel.h"
#include "image/channel_value.h"
#include "image/radio_model.h"
#include "platform/qt_text.h"

namespace velquor {

namespace {
// Rows a table edit may touch: the channel records, the settings row and the scan bitmap.
constexpr int kLastEditedRow = rows::ScanBitmap;

}  // namespace

ImageEdit::ImageEdit(const QString& text, MemoryImage& image, const MemoryImage& before, int firstRow,
                     int lastRow, std::function<void()> refresh)
    : QUndoCommand(text),
      image_(image),
      before_(CopyRows(before, firstRow, lastRow)),
      after_(CopyRows(image, firstRow, lastRow)),
      refresh_(std::move(refresh)) {}

void ImageEdit::put(const ImageRows& rows) {
    RestoreRows(image_, rows);
    refresh_();
}

void ImageEdit::undo() {
    put(before_);
    applied_ = false;
}

void ImageEdit::redo() {
    if (applied_) return;  // the first redo comes with the push; the change is in place already
    put(after_);
    applied_ = true;
}

ChannelTableModel::ChannelTableModel(ProgramState& state, QUndoStack& undo, QObject* parent)
    : QAbstractTableModel(parent), state_(state), undo_(undo) {}

int ChannelTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : channels_; }
int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChannelTexts::Columns + 1;
}

QString ChannelTableModel::cellText(int channel, int column) const {
    if (channel < 0 || channel >= channels_) return {};
    if (column == 0) return QString::number(channel + 1);
    return Q(RenderChannel(ReadChannel(state_.image, channel), state_.locale()).column(column));
}

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return cellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        case Qt::BackgroundRole:
            if (index.column() == 0) return QColor(192, 192, 192);
            return {};
        default:
            return {};
    }
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return Q(ChannelColumnHeader(section, state_.language()));
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ChannelTableModel::reset() {
    beginResetModel();
    channels_ = ChannelsOfModel(state_.ModelIndex);
    endResetModel();
}

void ChannelTableModel::refresh() {
    if (channels_ == 0) return;
    emit dataChanged(index(0, 0), index(channels_ - 1, ChannelTexts::Columns));
}

void ChannelTableModel::edit(const QString& text, const std::function<void(MemoryImage&)>& change) {
    const MemoryImage before = state_.image;
    change(state_.image);
    auto command = std::make_unique<ImageEdit>(text, state_.image, before, 0, kLastEditedRow, [this] {
        refresh();
        emit imageEdited();
    });
    if (command->changesNothing()) return;
    refresh();
    emit imageEdited();
    undo_.push(command.release());
}

}  // namespace velquor
