#pragma once
// The channel table as a model over the document's image. Every cell is a rendering of a channel
// read from its record, in the language in force; nothing is kept beside the image, so a language
// switch, a load or an undo is only a refresh.
//
// Row r (0-based) is channel r; column 0 is its number, columns 1..8 its ChannelTexts.

#include <QAbstractTableModel>

#include "document/document.h"
#include "image/program_state.h"

namespace velquor {

class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ChannelTableModel(const Document& document, const ProgramState& prefs, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString cellText(int channel, int column) const;
    int channelCount() const { return channels_; }

    // Lays the table out again with the channels of a model (128 or 16).
    void setChannelCount(int channels);
    // The image or the language changed: every cell and heading is shown anew.
    void refresh();

private:
    const Document& document_;
    const ProgramState& prefs_;
    int channels_ = 128;
};

}  // namespace velquor
