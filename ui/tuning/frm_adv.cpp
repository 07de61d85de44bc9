// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tuning/frm_adv.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "document/document.h"
#include "image/band.h"
#include "image/catalogue.h"
#include "image/texts.h"
#include "image/tuning_table.h"
#include "platform/prompts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"
#include "ui/tuning/cell_editor.h"
#include "ui/tuning/flex_grid.h"

namespace velquor {

namespace {
// Edits the band limits, tuning levels and deviations of a working copy in three grids. Cells hold
// plain text: an editor floats over one cell, its commit writes back into the grid, and apply or
// ok moves grid texts into state_. The band limits decide the tuning points, so points_ is
// recomputed from state_.band whenever the tuning grid is laid out, filled or saved. TxtTun and
// Text1 share editCell_ and textBeforeEdit_, while TxtFreqSet has its own pair, so an open editor
// must be committed before another one opens.
const QColor HeaderColour(tuning::HeaderRed, tuning::HeaderGreen, tuning::HeaderBlue);
const QColor ZeroLevelColour(255, 0, 0);

// Window and control geometry, twips.
constexpr int WindowWidth = 12255, WindowHeight = 5685;
}  // namespace

frmAdv::frmAdv(ImageCopy& state, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), state_(state), prompts_(prompts) {
    setObjectName("frmAdv");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips(WindowWidth), Twips(WindowHeight));

    buildControls();
    connectControls();

    setWindowTitle(Q(tuning::AdvWindowCaption(state_.locale())));
    // RefreshTun and RefreshFace create the cells through setUp, so they run before RefreshFreqSet
    // and RefreshTunDatas fill them. RefreshTun also precedes RefreshFace, which writes captions
    // into column 0 of TunGrid; without items there, those would be dropped.
    RefreshTun();
    RefreshFace();
    RefreshFreqSet();
    RefreshTunDatas();
}

// The grids and buttons at their places, then the cell editors, which float above the grids.
void frmAdv::buildControls() {
    GridFreqSet = new FlexGrid(this);
    GridFreqSet->setObjectName("GridFreqSet");
    GridFreqSet->setGeometry(TwipsRect(3090, 240, 4830, 795));

    Command1 = new QPushButton(Q(Text(Word::TuneApply, state_.language())), this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(TwipsRect(8010, 480, 1100, 350));

    TunGrid = new FlexGrid(this);
    TunGrid->setObjectName("TunGrid");
    TunGrid->setGeometry(TwipsRect(120, 1440, tuning::TunGridWidth, 2040));

    MSHFlexGrid = new FlexGrid(this);
    MSHFlexGrid->setObjectName("MSHFlexGrid");
    MSHFlexGrid->setGeometry(TwipsRect(120, 3600, 12000, 1200));

    cmdOK = new QPushButton(Q(Text(Word::TuneOk, state_.language())), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(TwipsRect(5640, 5160, 1100, 350));

    // The editors come last so they float above the grids.
    TxtTun = new CellEditor(this);
    TxtTun->setObjectName("TxtTun");
    TxtTun->setFont(NamedFont("Microsoft Sans Serif", 9.75));

    Text1 = new CellEditor(this);
    Text1->setObjectName("Text1");
    Text1->setFont(SongTiFont(10.5));

    TxtFreqSet = new CellEditor(this);
    TxtFreqSet->setObjectName("TxtFreqSet");
    TxtFreqSet->setFont(NamedFont("Microsoft Sans Serif", 9.75));

    // Tab order: band grid, Apply, tuning grid, deviation grid, OK.
    setTabOrder(GridFreqSet, Command1);
    setTabOrder(Command1, TunGrid);
    setTabOrder(TunGrid, MSHFlexGrid);
    setTabOrder(MSHFlexGrid, cmdOK);
}

// Enter, a digit or a click on a grid opens its editor; each editor commits on Enter or on leaving
// and gives up on Escape.
void frmAdv::connectControls() {
    // Enter and a click pass no digit, so the editor opens with the cell's text selected; a typed
    // digit is passed on and replaces that text.
    connect(TunGrid, &FlexGrid::enterPressed, this, [this] { EditTunCell(); });
    connect(TunGrid, &FlexGrid::digitTyped, this, [this](QChar d) { EditTunCell(d); });
    connect(TunGrid, &FlexGrid::leftButtonReleased, this, [this] { EditTunCell(); });
    connect(MSHFlexGrid, &FlexGrid::enterPressed, this, [this] { EditGridCell(); });
    connect(MSHFlexGrid, &FlexGrid::digitTyped, this, [this](QChar d) { EditGridCell(d); });
    connect(MSHFlexGrid, &FlexGrid::leftButtonReleased, this, [this] { EditGridCell(); });
    connect(GridFreqSet, &FlexGrid::enterPressed, this, [this] { EditFreqSetCell(); });
    connect(GridFreqSet, &FlexGrid::digitTyped, this, [this](QChar d) { EditFreqSetCell(d); });
    connect(GridFreqSet, &FlexGrid::leftButtonReleased, this, [this] { EditFreqSetCell(); });
    connect(GridFreqSet, &FlexGrid::focusReceived, this, [this] { commitBand(); });

    connect(TxtTun, &CellEditor::enterPressed, this, &frmAdv::enterTuning);
    connect(TxtTun, &CellEditor::escapePressed, this, [this] { escape(TxtTun, TunGrid); });
    connect(TxtTun, &CellEditor::focusLeftForControl, this, &frmAdv::commitTuning);
    connect(Text1, &CellEditor::enterPressed, this, &frmAdv::enterDeviation);
    connect(Text1, &CellEditor::escapePressed, this, [this] { escape(Text1, MSHFlexGrid); });
    connect(Text1, &CellEditor::focusLeftForControl, this, &frmAdv::commitDeviation);
    connect(TxtFreqSet, &CellEditor::enterPressed, this, &frmAdv::enterBand);
    connect(TxtFreqSet, &CellEditor::escapePressed, this,
            [this] { escape(TxtFreqSet, GridFreqSet); });
    connect(TxtFreqSet, &CellEditor::focusLeftForControl, this, &frmAdv::commitBand);

    connect(Command1, &QPushButton::clicked, this, &frmAdv::apply);
    connect(cmdOK, &QPushButton::clicked, this, &frmAdv::ok);
}

// Layout -------------------------------------------------------------------------------------

void frmAdv::RefreshTun() {
    points_ = tuning::ComputeTuningPoints(state_.band.BandLow, state_.band.BandHigh);
    // The grid gets MaxPoints value columns whatever the band is. Columns whose width comes out as
    // 0 are hidden, not removed, so a cell exists for each possible point.
    TunGrid->setUp(1 + tuning::TuningItems, 1 + tuning::MaxPoints, HeaderColour);
    for (int r = 0; r <= tuning::TuningItems; ++r)
        TunGrid->setRowHeightTwips(r, tuning::GridRowHeight);
    for (int c = 0; c <= tuning::MaxPoints; ++c) {
        TunGrid->setColumnWidthTwips(c, tuning::TunColumnWidth(points_, c));
        // A column that is not shown keeps its caption.
        if (c >= 1 && c <= points_.shownPoints)
            TunGrid->setCellText(0, c, Q(tuning::PointCaption(points_, c - 1)));
    }
    // A new band may hide the column that was current, so the selection goes back to the first
    // value cell.
    if (points_.shownPoints >= 1) TunGrid->setCurrentCell(1, 1);
}

void frmAdv::RefreshFace() {
    const DisplayLocale locale = state_.locale();

    GridFreqSet->setUp(4, 3, HeaderColour);
    for (int c = 0; c < 3; ++c) GridFreqSet->setColumnWidthTwips(c, tuning::FreqSetColumnWidth);
    GridFreqSet->setRowHeightTwips(0, tuning::GridRowHeight);
    GridFreqSet->setRowHeightTwips(1, tuning::GridRowHeight);
    // Rows 2 and 3 lie below the grid's visible part and nothing reads them; hiding them keeps the
    // arrow keys on the limit row.
    GridFreqSet->setRowHidden(2, true);
    GridFreqSet->setRowHidden(3, true);
    GridFreqSet->setCellText(0, 1, Q(tuning::FreqSetCaption(0, locale)));
    GridFreqSet->setCellText(0, 2, Q(tuning::FreqSetCaption(1, locale)));
    GridFreqSet->setCellText(1, 0, Q(tuning::FreqSetCaption(2, locale)));
    GridFreqSet->setCurrentCell(1, 1);

    MSHFlexGrid->setUp(3, 1 + tuning::DeviationKinds, HeaderColour);
    MSHFlexGrid->setColumnWidthTwips(0, tuning::CaptionColumnWidth);
    // Each value column takes a quarter of what the caption column leaves of the grid's 12000
    // twips.
    for (int c = 1; c <= tuning::DeviationKinds; ++c)
        MSHFlexGrid->setColumnWidthTwips(c, (12000 - tuning::CaptionColumnWidth) / 4);
    for (int r = 0; r < 3; ++r) MSHFlexGrid->setRowHeightTwips(r, tuning::GridRowHeight);
    for (int k = 0; k < tuning::DeviationKinds; ++k)
        MSHFlexGrid->setCellText(0, k + 1, Q(tuning::DeviationKindCaption(k, locale)));
    MSHFlexGrid->setCellText(1, 0, Q(tuning::DeviationRowCaption(0, locale)));
    MSHFlexGrid->setCellText(2, 0, Q(tuning::DeviationRowCaption(1, locale)));
    MSHFlexGrid->setCurrentCell(1, 1);

    for (int i = 0; i < tuning::TuningItems; ++i)
        TunGrid->setCellText(i + 1, 0, Q(tuning::TuningItemCaption(i, locale)));
}

// Image <-> grids ----------------------------------------------------------------------------

void frmAdv::RefreshTunDatas() {
    points_ = tuning::ComputeTuningPoints(state_.band.BandLow, state_.band.BandHigh);
    const MemoryImage& image = state_.image;
    // Point k of item i sits in cell (i + 1, k + 1), past the header cells: item 2 at point 0 is
    // in row 3, column 1. SaveTunDatas uses the same mapping and the same dataPoints() count, so
    // the two must change together.
    for (int k = 0; k < points_.dataPoints(); ++k) {
        for (int i = 0; i < tuning::TuningItems; ++i) {
            QTableWidgetItem* cell = TunGrid->item(i + 1, k + 1);
            cell->setText(QString::number(TuningLevel(image, i, k)));
            // The red mark belongs to a typed zero; a cell filled from the image drops it.
            cell->setData(Qt::BackgroundRole, QVariant());
        }
    }
    // Deviation grid: row 1 wide (side 0), row 2 narrow (side 1); column c shows kind c - 1.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= tuning::DeviationKinds; ++c)
            MSHFlexGrid->setCellText(r, c, QString::number(DeviationValue(image, c - 1, r - 1)));
}

void frmAdv::SaveTunDatas() {
    // The points come from the stored band, not from limits typed in GridFreqSet, so the levels
    // are saved for the columns the grid was laid out with.
    points_ = tuning::ComputeTuningPoints(state_.band.BandLow, state_.band.BandHigh);
    MemoryImage& image = state_.image;
    for (int k = 0; k < points_.dataPoints(); ++k)
        for (int i = 0; i < tuning::TuningItems; ++i)
            SetTuningLevel(image, i, k,
                           tuning::CellByte(TunGrid->cellText(i + 1, k + 1).toStdString()));
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= tuning::DeviationKinds; ++c)
            SetDeviationValue(image, c - 1, r - 1,
                              tuning::CellByte(MSHFlexGrid->cellText(r, c).toStdString()));
}

void frmAdv::RefreshFreqSet() {
    GridFreqSet->setCellText(1, 1, Q(FormatShortest(state_.band.BandLow, state_.decimal)));
    GridFreqSet->setCellText(1, 2, Q(FormatShortest(state_.band.BandHigh, state_.decimal)));
}

void frmAdv::SaveFreqSet() {
    tuning::StoreLimitTexts(GridFreqSet->cellText(1, 1).toStdString(),
                            GridFreqSet->cellText(1, 2).toStdString(), state_.decimal, state_.band,
                            state_.image);
}

// Cell editors -------------------------------------------------------------------------------

void frmAdv::CommitCellEditors() {
    // Each commit returns at once when its editor is closed, so this does work only for an editor
    // that is open.
    commitBand();
    commitTuning();
    commitDeviation();
}

void frmAdv::openEditor(CellEditor* editor, FlexGrid* grid, int row, int column, int topInset,
                        int widthInset, int heightInset, QChar digit) {
    const QRect cell = grid->cellRectInParent(row, column);
    editor->setGeometry(cell.left(), cell.top() + Twips(topInset), cell.width() - Twips(widthInset),
                        cell.height() - Twips(heightInset));
    editor->setText(grid->cellText(row, column));
    editor->showOverCell();
    // Set after showOverCell, which selects the whole text. Set before it, the digit would be
    // selected and the next key would replace it: typing 4 and 5 would leave 5, not 45.
    if (!digit.isNull()) editor->setText(QString(digit));  // caret behind the digit
}

void frmAdv::EditTunCell(QChar digit) {
    const int row = TunGrid->currentRow(), column = TunGrid->currentColumn();
    // Header cells have index 0 and a grid without a current cell reports -1, so one test covers
    // both.
    if (row < 1 || column < 1 || TunGrid->isColumnHidden(column)) return;
    // The commits come before editCell_ changes, because commitTuning and commitDeviation write to
    // the cell it names. With an editor open on (2, 3) and a click on (4, 5), the old text goes to
    // (2, 3); in the other order it would land in (4, 5).
    CommitCellEditors();
    editCell_ = {row, column};
    // Read after the commit, so reopening the same cell remembers the text just committed.
    textBeforeEdit_ = TunGrid->cellText(row, column);
    openEditor(TxtTun, TunGrid, row, column, 80, 20, 120, digit);
}

void frmAdv::EditGridCell(QChar digit) {
    const int row = MSHFlexGrid->currentRow(), column = MSHFlexGrid->currentColumn();
    if (row < 1 || column < 1) return;
    CommitCellEditors();
    editCell_ = {row, column};
    textBeforeEdit_ = MSHFlexGrid->cellText(row, column);
    openEditor(Text1, MSHFlexGrid, row, column, 80, 20, 120, digit);
}

void frmAdv::EditFreqSetCell(QChar digit) {
    // Taken into a local first, while freqSetCell_ still names the cell commitBand writes to; the
    // member is replaced only after the commits.
    const tuning::Cell current{GridFreqSet->currentRow(), GridFreqSet->currentColumn()};
    CommitCellEditors();
    freqSetCell_ = current;
    // Only the two limit cells take an editor.
    if (current.row != 1 || (current.column != 1 && current.column != 2)) return;
    bandTextBeforeEdit_ = GridFreqSet->cellText(freqSetCell_.row, freqSetCell_.column);
    openEditor(TxtFreqSet, GridFreqSet, freqSetCell_.row, freqSetCell_.column, 30, 0, 60, digit);
}

void frmAdv::commitTuning() {
    if (!TxtTun->isOpen()) return;
    const QString typed = TxtTun->text();
    // dismiss clears the open flag before it hides the editor, so the focus loss caused by hiding
    // does not ask for a second commit.
    TxtTun->dismiss();
    const tuning::TuningCommit result = tuning::CommitTuningText(typed.toStdString());
    QTableWidgetItem* cell = TunGrid->item(editCell_.row, editCell_.column);
    // A zero is marked in red; any other result clears the role, which also removes the mark of an
    // earlier zero.
    if (result.zero)
        cell->setBackground(ZeroLevelColour);
    else
        cell->setData(Qt::BackgroundRole, QVariant());  // the system's window background
    cell->setText(Q(result.text));
}

void frmAdv::commitDeviation() {
    if (!Text1->isOpen()) return;
    const QString typed = Text1->text();
    Text1->dismiss();
    MSHFlexGrid->setCellText(editCell_.row, editCell_.column,
                             Q(tuning::CommitDeviationText(typed.toStdString())));
}

void frmAdv::commitBand() {
    if (!TxtFreqSet->isOpen()) return;
    const QString typed = TxtFreqSet->text();
    TxtFreqSet->dismiss();
    // No result leaves the cell as it was, since nothing typed in the editor reaches the grid
    // before a commit.
    if (auto text = tuning::CommitBandText(typed.toStdString(), bandTextBeforeEdit_.toStdString()))
        GridFreqSet->setCellText(freqSetCell_.row, freqSetCell_.column, Q(*text));
}

void frmAdv::enterTuning() {
    commitTuning();
    // Hiding the editor lets the focus move on to another control, so it is brought back to the
    // grid for the next key.
    TunGrid->setFocus(Qt::OtherFocusReason);
    // NextTuningCell is given shownPoints, not dataPoints(), because the selection has to stay on
    // visible columns. The new cell is only selected; a digit, Enter or a click opens it.
    const tuning::Cell next = tuning::NextTuningCell(
        {TunGrid->currentRow(), TunGrid->currentColumn()}, points_.shownPoints);
    TunGrid->setCurrentCell(next.row, next.column);
}

void frmAdv::enterDeviation() {
    commitDeviation();
    MSHFlexGrid->setFocus(Qt::OtherFocusReason);
    const tuning::Cell next =
        tuning::NextDeviationCell({MSHFlexGrid->currentRow(), MSHFlexGrid->currentColumn()});
    MSHFlexGrid->setCurrentCell(next.row, next.column);
}

void frmAdv::enterBand() {
    commitBand();
    // freqSetCell_ moves along with the selection, so both name the same cell. The focus call
    // below can run commitBand through focusReceived, which finds the editor closed.
    freqSetCell_.column = tuning::OtherLimitColumn(freqSetCell_.column);
    GridFreqSet->setCurrentCell(freqSetCell_.row, freqSetCell_.column);
    GridFreqSet->setFocus(Qt::OtherFocusReason);
}

void frmAdv::escape(CellEditor* editor, FlexGrid* grid) {
    if (!editor->isOpen()) return;
    // The band editor keeps its cell and old text in separate members; the other two share theirs.
    // Only the text is restored, so a red mark on the cell stays.
    if (editor == TxtFreqSet)
        grid->setCellText(freqSetCell_.row, freqSetCell_.column, bandTextBeforeEdit_);
    else
        grid->setCellText(editCell_.row, editCell_.column, textBeforeEdit_);
    editor->dismiss();
    grid->setFocus(Qt::OtherFocusReason);
}

// Buttons ------------------------------------------------------------------------------------

void frmAdv::apply() {
    // Takes in the text of an editor still open, which would otherwise be missing from the grids
    // read below.
    CommitCellEditors();
    // The tuning grids go into the image first, whatever the limit check decides.
    SaveTunDatas();
    const std::string low = GridFreqSet->cellText(1, 1).toStdString();
    const std::string high = GridFreqSet->cellText(1, 2).toStdString();
    if (tuning::LimitsInOrder(low, high, state_.decimal)) {
        // SaveFreqSet stores the new limits, RefreshTun lays out the columns for them, and
        // RefreshTunDatas then refills the cells from the image. The refill overwrites the grid
        // texts, which is why SaveTunDatas had to come first.
        SaveFreqSet();
        RefreshTun();
        RefreshTunDatas();
        return;
    }
    Message refusal;
    refusal.text = std::string(tuning::BandRefusedText(state_.locale()));
    refusal.title = std::string(ProductName);
    refusal.buttons = Buttons::Ok;
    refusal.icon = Icon::Information;
    prompts_.ask(refusal);
    // The refused limits are replaced by the stored ones; the levels and deviations saved above
    // stay in the image.
    RefreshFreqSet();
}

void frmAdv::ok() {
    CommitCellEditors();
    // Stores levels and deviations only; the limits reach state_ through apply.
    SaveTunDatas();
    accept();
}

// Window events ------------------------------------------------------------------------------

void frmAdv::keyPressEvent(QKeyEvent* event) {
    // The window has no Cancel button: Escape does not close it (and lose the grids' edits).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAdv::mouseReleaseEvent(QMouseEvent* event) {
    QDialog::mouseReleaseEvent(event);
    // A click on the window's bare surface takes no focus from an editor, so the editor would stay
    // open without this commit.
    if (event->button() == Qt::LeftButton) CommitCellEditors();
}

}  // namespace velquor
