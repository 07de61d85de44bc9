// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmAdv, the factory tuning window: the tuning table (rows 144..147, grid TunGrid), the
// deviation table (row 148 bytes 0..7, grid MSHFlexGrid) and the band limits (row 130 bytes 6..9,
// grid GridFreqSet with the Apply button Command1).
//
// Use: build a new frmAdv for every opening on a copy of the document (ImageDocument::copy)
// and exec() it; the window reads the band and the image of the copy when it is built and edits
// the copy only. When it closes, however it closes, the main window hands the copy back to the
// document (ImageDocument::takeBack): the tuning rows the window stored and the limits Apply set
// become one edit, and the title follows the band.
//
// Object names are the control names: "frmAdv", "TunGrid", "MSHFlexGrid", "GridFreqSet",
// "TxtTun", "Text1", "TxtFreqSet", "Command1", "cmdOK".

#include <QDialog>
#include <QString>

#include "ui/tuning/tuning_logic.h"

class QPushButton;

namespace velquor {

struct ImageCopy;
class UserPrompts;
class FlexGrid;
class CellEditor;

class frmAdv : public QDialog {
    Q_OBJECT
public:
    // Builds the window and fills it from the band and the image. prompts shows the band limit
    // refusal; both references must outlive the window.
    frmAdv(ImageCopy& state, UserPrompts& prompts, QWidget* parent = nullptr);

    // Lays the tuning grid out for the band in force: point columns, widths and captions.
    void RefreshTun();
    // Lays out the band and deviation grids and writes every caption in the current language.
    void RefreshFace();
    // Fills the tuning and deviation grids from the image.
    void RefreshTunDatas();
    // Fills the two limit cells from the band in force.
    void RefreshFreqSet();

private:
    void buildControls();
    void connectControls();
    void SaveTunDatas();
    void CommitCellEditors();
    void SaveFreqSet();

    void EditTunCell(QChar digit = {});
    void EditGridCell(QChar digit = {});
    void EditFreqSetCell(QChar digit = {});
    void openEditor(CellEditor* editor, FlexGrid* grid, int row, int column, int topInset,
                    int widthInset, int heightInset, QChar digit);

    void commitTuning();
    void commitDeviation();
    void commitBand();
    void enterTuning();
    void enterDeviation();
    void enterBand();
    void escape(CellEditor* editor, FlexGrid* grid);

    void apply();
    void ok();

    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    ImageCopy& state_;
    UserPrompts& prompts_;
    tuning::TuningPoints points_;

    FlexGrid* GridFreqSet;
    QPushButton* Command1;
    FlexGrid* TunGrid;
    FlexGrid* MSHFlexGrid;
    QPushButton* cmdOK;
    CellEditor* TxtTun;
    CellEditor* Text1;
    CellEditor* TxtFreqSet;

    // The cell an open editor writes back to, and its text when the editor opened (the band
    // editor's FreqSetRow/FreqSetCol and band text before edit are the Band case of these).
    tuning::Cell editCell_{1, 1};
    QString textBeforeEdit_;
    tuning::Cell freqSetCell_{1, 1};
    QString bandTextBeforeEdit_;
};

}  // namespace velquor
