// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small windows the commands on many channels ask their values in: one value (a tone, a
// transmit offset, a frequency to find) and the series to fill. They only collect the texts, with
// the key rules of the grid's editors; what the texts become is decided by the rules in image/.

#include <QDialog>

#include "image/channel_series.h"
#include "image/program_state.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace velquor {

// One value: object name frmRxTone / frmTxTone (the tone list, "cboTone", typed by the tone
// editor's keys), frmTxOffset (MHz with a sign, "txtValue") or frmFind (a frequency or part of
// one, "txtValue"); buttons cmdOK and cmdCancel.
class frmChannelValue : public QDialog {
    Q_OBJECT
public:
    enum class Kind { RxTone, TxTone, TxOffset, Find };
    frmChannelValue(Kind kind, const ProgramState& prefs, const QString& initial,
                    QWidget* parent = nullptr);

    QString value() const;

private:
    QComboBox* tone_ = nullptr;
    QLineEdit* text_ = nullptr;
};

// The series: txtStart (MHz), txtStep (kHz), txtCount, cboRxTone, cboTxTone, cboPower,
// cboBandwidth; cmdOK and cmdCancel.
class frmFillSeries : public QDialog {
    Q_OBJECT
public:
    // start: the frequency offered first; fits: the channels from the first one to the last.
    frmFillSeries(const ProgramState& prefs, const QString& start, int fits,
                  QWidget* parent = nullptr);

    SeriesRequest request() const;

private:
    QLineEdit* start_;
    QLineEdit* step_;
    QSpinBox* count_;
    QComboBox* rxTone_;
    QComboBox* txTone_;
    QComboBox* power_;
    QComboBox* bandwidth_;
};

}  // namespace velquor
