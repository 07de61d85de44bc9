// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/channel_table_model.h"

#include <QColor>

#include "platform/qt_text.h"

namespace velquor {

// Serves a view by rendering channels from the document's image at the moment they are asked for,
// and passes edits on as document operations. data() goes through cellText(), which reads the
// channel's record and renders it afresh. channels_ is the only state held here and limits both
// reading and writing. The document and the preferences are held by reference, so both must
// outlive the model. setData() sends no dataChanged itself; refresh() does that.
ChannelTableModel::ChannelTableModel(ImageDocument& document, const ProgramState& prefs,
                                     QObject* parent)
    : QAbstractTableModel(parent), document_(document), prefs_(prefs) {}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0; columnCount() does the same.
    return parent.isValid() ? 0 : channels_;
}
int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChannelTexts::Columns + 1;
}

QString ChannelTableModel::cellText(int channel, int column) const {
    if (channel < 0 || channel >= channels_) return {};
    // Rows count from 0 and the number shown from 1, so row 0 reads "1".
    if (column == 0) return QString::number(channel + 1);
    return Q(
        RenderChannel(ReadChannel(document_.image(), channel), prefs_.locale()).column(column));
}

// Roles not listed, Qt::EditRole among them, give an invalid QVariant, so a delegate has to take
// its starting text from elsewhere, such as cellText().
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
    return Q(ChannelColumnHeader(section, prefs_.language()));
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool editable =
        CellTakesEntry(document_.image(), index.row(), static_cast<ChannelColumn>(index.column()));
    return editable ? shown | Qt::ItemIsEditable : shown;
}

bool ChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= channels_) return false;
    const auto column = static_cast<ChannelColumn>(index.column());
    const int n = index.row();
    const DisplayLocale locale = prefs_.locale();
    // This relies on the order of ChannelColumn: from Power on, the value is an item index, before
    // it typed text. A value that is no number becomes item 0 through toInt().
    const bool list = column >= ChannelColumn::Power;
    const CellEntry entry =
        list ? document_.chooseListItem(n, column, value.toInt(), locale.language)
             : document_.enterCell(n, column, value.toString().toStdString(), locale);
    if (entry.outOfRange) emit rangeWarning();
    return entry.done();
}

void ChannelTableModel::setChannelCount(int channels) {
    // channels_ may change only between the begin and end calls, or views would use indexes for
    // rows that are gone.
    beginResetModel();
    channels_ = channels;
    endResetModel();
}

void ChannelTableModel::refresh() {
    // Without channels the last row would be -1, which gives no valid index to report.
    if (channels_ == 0) return;
    emit dataChanged(index(0, 0), index(channels_ - 1, ChannelTexts::Columns));
}

}  // namespace velquor
