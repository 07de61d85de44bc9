// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/channel_table_model.h"

#include <QColor>

#include "image/tones.h"
#include "platform/qt_text.h"

namespace velquor {

ChannelTableModel::ChannelTableModel(Document& document, const ProgramState& prefs, QObject* parent)
    : QAbstractTableModel(parent), document_(document), prefs_(prefs) {}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : channels_;
}
int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ChannelTexts::Columns + 1;
}

QString ChannelTableModel::cellText(int channel, int column) const {
    if (channel < 0 || channel >= channels_) return {};
    if (column == 0) return QString::number(channel + 1);
    return Q(
        RenderChannel(ReadChannel(document_.image(), channel), prefs_.locale()).column(column));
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
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto column = static_cast<ChannelColumn>(index.column());
    const int n = index.row();
    bool editable = false;
    switch (column) {
        case ChannelColumn::Number:
            break;
        case ChannelColumn::RxFrequency:
            editable = true;
            break;
        case ChannelColumn::TxTone:
            editable = !cellText(n, ColumnIndex(ChannelColumn::TxFrequency)).isEmpty() &&
                       !cellText(n, index.column()).isEmpty();
            break;
        case ChannelColumn::RxTone:
            editable = !cellText(n, index.column()).isEmpty();
            break;
        default:
            editable = !cellText(n, ColumnIndex(ChannelColumn::RxFrequency)).isEmpty();
            break;
    }
    return editable ? shown | Qt::ItemIsEditable : shown;
}

bool ChannelTableModel::editChannel(int n, ChannelColumn column,
                                    const std::function<void(std::optional<Channel>&)>& change) {
    return document_.edit(Q(ChannelColumnHeader(ColumnIndex(column), prefs_.language())),
                          [&](MemoryImage& image) {
                              std::optional<Channel> slot = ReadChannel(image, n);
                              const std::optional<Channel> before = slot;
                              change(slot);
                              // A channel that did not change is not stored at all, so its record
                              // stays exactly as it was, odd bytes included.
                              if (slot != before) StoreChannel(image, n, slot);
                          });
}

bool ChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const auto column = static_cast<ChannelColumn>(index.column());
    const int n = index.row();
    const DisplayLocale locale = prefs_.locale();
    switch (column) {
        case ChannelColumn::RxFrequency:
        case ChannelColumn::TxFrequency: {
            const std::string text = value.toString().toStdString();
            const BandState band = document_.band();
            bool warn = false;
            const bool edited = editChannel(n, column, [&](std::optional<Channel>& slot) {
                if (column == ChannelColumn::RxFrequency)
                    warn = EnterRxText(slot, text, band, locale.decimal);
                else if (slot)
                    warn = EnterTxText(*slot, text, band, locale.decimal);
            });
            if (warn) emit rangeWarning();
            return edited;
        }
        case ChannelColumn::RxTone:
        case ChannelColumn::TxTone: {
            // Clamped CTCSS, a DCS code made valid, or no tone; a text that is no number keeps
            // the cell, and a tone that shows as the cell does already keeps an odd tone word.
            const std::optional<Tone> tone = EnterToneText(value.toString().toStdString(), locale);
            if (!tone || Q(ToneText(*tone, locale)) == cellText(n, index.column())) return false;
            return editChannel(n, column, [&](std::optional<Channel>& slot) {
                if (slot) (column == ChannelColumn::RxTone ? slot->rxTone : slot->txTone) = *tone;
            });
        }
        default: {
            // Choosing the word the cell shows already is no edit (an odd busy-lock pattern shows
            // "Off" and stays as it is).
            const int item = value.toInt();
            const auto [first, second] = ChannelListItems(column, locale.language);
            if (item < 0 || item > 1 ||
                Q(item == 0 ? first : second) == cellText(n, index.column()))
                return false;
            return editChannel(n, column, [&](std::optional<Channel>& slot) {
                if (slot) ChooseListItem(*slot, column, item);
            });
        }
    }
}

void ChannelTableModel::setChannelCount(int channels) {
    beginResetModel();
    channels_ = channels;
    endResetModel();
}

void ChannelTableModel::refresh() {
    if (channels_ == 0) return;
    emit dataChanged(index(0, 0), index(channels_ - 1, ChannelTexts::Columns));
}

}  // namespace velquor
