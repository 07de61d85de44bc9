// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel table as a model over the document's image. Every cell is a rendering of a channel
// read from its record, in the language in force; nothing is kept beside the image, so a language
// switch, a load or an undo is only a refresh.
//
// Row r (0-based) is channel r; columns are ChannelColumn: the number, then the eight texts.
//
// Edits come in through setData, each one operation of the document: a frequency or tone as the
// text typed (ImageDocument::enterCell), a two-valued column as the item chosen, 0 or 1
// (chooseListItem). A frequency clamped into the band raises rangeWarning, which the window shows.
// Which cells take an edit is the document's rule (CellTakesEntry).

#include <QAbstractTableModel>
#include <functional>
#include <optional>

#include "document/image_document.h"
#include "image/channel.h"
#include "image/channel_value.h"
#include "image/program_state.h"

namespace velquor {

class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ChannelTableModel(ImageDocument& document, const ProgramState& prefs,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QString cellText(int channel, int column) const;
    int channelCount() const { return channels_; }

    // Lays the table out again with the channels of a model (128 or 16).
    void setChannelCount(int channels);
    // The image changed: every cell is shown anew (a new language lays the table out again).
    void refresh();

signals:
    // A frequency entered was outside the band and was clamped into it.
    void rangeWarning();

private:
    ImageDocument& document_;
    const ProgramState& prefs_;
    int channels_ = 128;
};

}  // namespace velquor
