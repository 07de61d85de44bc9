#include "ui/main/channel_table_model.h"

#include <QColor>

#include "image/channel.h"
#include "image/channel_value.h"
#include "platform/qt_text.h"

namespace velquor {

ChannelTableModel::ChannelTableModel(const Document& document, const ProgramState& prefs, QObject* parent)
    : QAbstractTableModel(parent), document_(document), prefs_(prefs) {}

int ChannelTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : channels_; }
int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChannelTexts::Columns + 1;
}

QString ChannelTableModel::cellText(int channel, int column) const {
    if (channel < 0 || channel >= channels_) return {};
    if (column == 0) return QString::number(channel + 1);
    return Q(RenderChannel(ReadChannel(document_.image(), channel), prefs_.locale()).column(column));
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
    return Q(ChannelColumnHeader(section, prefs_.language()));
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ChannelTableModel::setChannelCount(int channels) {
    beginResetModel();
    channels_ = channels;
    endResetModel();
}

void ChannelTableModel::refresh() {
    if (channels_ == 0) return;
    emit dataChanged(index(0, 0), index(channels_ - 1, ChannelTexts::Columns));
    emit headerDataChanged(Qt::Horizontal, 0, ChannelTexts::Columns);
}

}  // namespace velquor
