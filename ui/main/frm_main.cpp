// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frm_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

#include "image/band.h"
#include "image/function_settings.h"
#include "image/radio_model.h"
#include "image/texts.h"
#include "platform/accessible_names.h"
#include "platform/qt_prompts.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "platform/window_metrics.h"
#include "ui/main/captions.h"
#include "ui/main/channel_grid.h"
#include "ui/main/channel_power_edits.h"
#include "ui/main/channel_table_model.h"
#include "ui/main/command_keys.h"
#include "ui/main/frm_about.h"
#include "ui/main/function_panel.h"
#include "ui/main/toolbar_icons.h"

namespace velquor {

namespace {
// Assembles the main window and connects its menus, toolbar and panels to the commands that act on
// the one document. The constructor creates the controls first, many without text, and Load() then
// takes the stored language, fills the band list and calls RefreshAll(). Object names given here
// also serve as lookup keys for findChild(), so renaming a control can break a lookup elsewhere.
// File commands call TransferFocus() before they act, and closeEvent() does the same before it
// asks whether the window may close. The decimal separator passed to the starting preferences is a
// comma only where the user's locale has exactly that; otherwise it is a point.
char UserDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == "," ? ',' : '.';
}
}  // namespace

// Members are initialised in the order the header declares them, and this list depends on it: doc_
// and prefs_ exist before files_ takes them, and ownPrompts_ before prompts_ points at it. When
// the caller passes its own prompts, ownPrompts_ stays empty and the caller's object must outlive
// the window.
frmMain::frmMain(UserPrompts* prompts, QWidget* parent)
    : QMainWindow(parent),
      ownPrompts_(prompts ? nullptr : std::make_unique<QtPrompts>(this)),
      prompts_(prompts ? prompts : ownPrompts_.get()),
      files_(doc_, prefs_, *prompts_) {
    setObjectName("frmMain");
    setWindowIcon(ProgramIcon());
    setFont(SongTiFont(9));
    setGreyPalette();

    frame2_ = new QWidget(this);
    frame2_->setObjectName("Frame2");
    frame2_->setFixedSize(Twips(13755), Twips(7920));
    setCentralWidget(frame2_);

    // The menus come before the frames because buildChannelFrame() looks up mnuEdit by name to add
    // the power edits to it.
    buildMenus();
    buildToolbar(frame2_);

    buildChannelFrame();
    buildBandFrame();
    buildFunctionFrame();
    // These connections wait until the frames are built, since grid_ is itself a receiver and must
    // not be null here. A replaced document first updates the band box and then makes the grid
    // drop its choice, because Qt calls slots in the order they were connected.
    connect(&document_, &Document::changed, this, &frmMain::followDocument);
    connect(&document_, &Document::replaced, this, &frmMain::showDocumentBand);
    connect(&document_, &Document::replaced, grid_, &ChannelGridEditor::forgetChoice);

    auto* label3 = new QLabel(frame2_);
    label3->setObjectName("Label3");
    label3->setGeometry(TwipsRect(7200, 7920, 5655, 375));
    label3->hide();

    buildStatusBar();

    clock_ = new QTimer(this);
    clock_->setObjectName("Time");
    // A single-shot timer stays silent until it is started again, so every further tick needs a
    // new start. Load() makes the first tickClock() call directly.
    clock_->setSingleShot(true);
    connect(clock_, &QTimer::timeout, this, &frmMain::tickClock);

    // Runs after all the build steps because it uses combo1_, panel_ and the language actions
    // without checking them for null.
    Load();
    // A fixed single border without a maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The size is taken after Load(), so the hint reflects the filled controls. From here the user
    // cannot resize the window.
    setFixedSize(sizeHint());
}

frmMain::~frmMain() = default;

// Searches all descendants by object name and returns nullptr when none matches. Load() uses the
// result unchecked, so its names must equal those given in buildMenus().
QAction* frmMain::action(const char* name) const {
    return findChild<QAction*>(name);
}

// Building the window -------------------------------------------------------------------------

// The window's grey, with captions under the lock a darker grey than the toolkit's own disabled
// text, which on this grey background all but disappears.
void frmMain::setGreyPalette() {
    QPalette greyPalette = palette();
    greyPalette.setColor(QPalette::Window, QColor(192, 192, 192));
    // While the lock is on, captions stay readable.
    const QColor lockedText(96, 96, 96);
    // Only the Disabled group changes; text on enabled controls keeps its usual colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        greyPalette.setColor(QPalette::Disabled, role, lockedText);
    greyPalette.setColor(QPalette::Disabled, QPalette::Light, QColor(255, 255, 255));
    // Child widgets inherit the window's palette, so controls built later get these colours
    // without setting them.
    setPalette(greyPalette);
}

// The channel grid in its frame, with the power edits in the Edit menu and the grid's own menu.
void frmMain::buildChannelFrame() {
    frame1_ = new QGroupBox(frame2_);
    frame1_->setObjectName("Frame1");
    frame1_->setGeometry(TwipsRect(240, 600, 9750, 6855));
    grid_ = new ChannelGridEditor(doc_, prefs_, *prompts_, frame1_);
    // The power edits work through the grid, so the grid has to exist first. Their items go into
    // both the Edit menu and the grid's context menu.
    edits_ = new ChannelPowerEdits(doc_, prefs_, *prompts_, *grid_, this);
    edits_->addTo(findChild<QMenu*>("mnuEdit"), grid_->contextMenu());
}

// The band list in its frame.
void frmMain::buildBandFrame() {
    frame3_ = new QGroupBox(frame2_);
    frame3_->setObjectName("Frame3");
    frame3_->setGeometry(TwipsRect(10080, 600, 3495, 975));
    auto* label1 = new QLabel(frame3_);
    label1->setObjectName("Label1");
    label1->setFont(SongTiFont(10.5));
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1->setGeometry(TwipsRect(120, 435, 900, 255));
    combo1_ = new QComboBox(frame3_);
    combo1_->setObjectName("Combo1");
    combo1_->setFont(SongTiFont(10.5));
    combo1_->setGeometry(TwipsRect(1140, 360, 2235, 330));
    LimitDropDownList(combo1_);
    NameListByCaption(combo1_);
    // activated is sent only when the user picks an item, so setting the index from code does not
    // come back as a band choice.
    connect(combo1_, &QComboBox::activated, this, &frmMain::bandChosen);
}

// The radio's function settings in their frame.
void frmMain::buildFunctionFrame() {
    frame4_ = new QGroupBox(frame2_);
    frame4_->setObjectName("Frame4");
    // The top is the band frame's top, its height and a gap: 600 + 975 + 105 = 1680. With the
    // height of 5775 the frame ends at 7455, level with the channel frame, 600 + 6855.
    frame4_->setGeometry(TwipsRect(10080, 600 + 975 + 105, 3495, 5775));
    panel_ = new FunctionPanel(prefs_, frame4_);
    connect(panel_, &FunctionPanel::settingChosen, this, &frmMain::settingChosen);
}

// Creates the menu without a title. The menu and its entry in the bar share one name, so the same
// key finds it as a QMenu or as a QAction.
QMenu* frmMain::addMenu(const char* name) {
    QMenu* m = menuBar()->addMenu(QString());
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

// Returns the new action so that callers can chain a shortcut, a check mark or visibility onto it.
// The slot takes no argument, so the checked state that triggered carries is dropped.
QAction* frmMain::addItem(QMenu* menu, const char* name, const std::function<void()>& slot) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

// A value still being typed in a cell is not yet in the document. Each handler therefore commits
// it first; without that, Save would write the file without the last entry.
void frmMain::buildFileMenu(QMenu* file) {
    addItem(file, "mnuFileNew", [this] {
        TransferFocus();
        files_.NewFile();
    })->setShortcuts(CommandKeys(QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence::New));
    addItem(file, "mnuFileOpen", [this] {
        TransferFocus();
        files_.OpenFile();
    })->setShortcuts(CommandKeys(QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence::Open));
    addItem(file, "mnuFileSave", [this] {
        TransferFocus();
        files_.SaveFile();
    })->setShortcuts(CommandKeys(QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence::Save));
    addItem(file, "mnuFile_SaveAs",
            [this] {
                TransferFocus();
                files_.SaveFileAs();
            })
        ->setShortcuts(
            CommandKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), QKeySequence::SaveAs));
    file->addSeparator();
    addItem(file, "mnuFile_ImportCsv", [this] {
        TransferFocus();
        importChannelsCsv();
    });
    addItem(file, "mnuFile_ExportCsv", [this] {
        TransferFocus();
        exportChannelsCsv();
    });
    buildPlanAndCardItems(file);
    file->addSeparator()->setObjectName("mnuFileBar2");
    addItem(file, "mnuFileExit", [this] {
        TransferFocus();
        // close() leads to closeEvent(), so leaving by the menu asks the same questions as the
        // title bar's button.
        close();
    })->setShortcuts(CommandKeys(QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence::Quit));
}

void frmMain::buildMenus() {
    // The order of these calls is the order of the titles in the menu bar.
    buildFileMenu(addMenu("mnuFile"));
    buildEditMenu(addMenu("mnuEdit"));

    QMenu* program = addMenu("mnuProgram");
    addItem(program, "mnuProgram_Read", [this] {
        readFromRadio();
    })->setShortcut(QKeySequence("Ctrl+R"));
    addItem(program, "mnuProgram_Write", [this] {
        writeToRadio();
    })->setShortcut(QKeySequence("Ctrl+W"));
    program->addSeparator()->setObjectName("mnuFileBar4");
    // A factory build shows these; the user's tool keeps them hidden.
    addItem(program, "mnuAdvanded", [this] { openTuning(); })->setVisible(false);
    addItem(program, "mnuProgram_Emb", [this] { openEmbeddedMessages(); })->setVisible(false);
    addItem(program, "mnuProgram_Debug", [] {})->setVisible(false);
    addItem(program, "mnuProgram_Test", [] {})->setVisible(false);

    // Qt flips the check mark of a checkable item before it sends triggered, so toggleLock() runs
    // with the mark already changed.
    addItem(addMenu("mnuSet"), "mnuSet_Lock", [this] { toggleLock(); })->setCheckable(true);

    // The port entry is a menu title that acts on its own click.
    QAction* com = menuBar()->addAction(QString());
    com->setObjectName("mnuCOM");
    connect(com, &QAction::triggered, this, [this] {
        TransferFocus();
        openPortDialog();
    });

    QMenu* language = addMenu("mnuLan");
    // The two languages are separate checkable items without an action group. Clicking one does
    // not clear the other, so code has to set both marks, as Load() does. The flag is 1 for
    // Chinese and 0 for English.
    addItem(language, "mnuLan_CHS", [this] { switchLanguage(1); })->setCheckable(true);
    addItem(language, "mnuLan_Eng", [this] { switchLanguage(0); })->setCheckable(true);

    addItem(addMenu("mnuHelp"), "mnuHelp_About", [this] {
        TransferFocus();
        openAbout();
    });
}

void frmMain::buildToolbar(QWidget* parent) {
    toolbar_ = new QToolBar(parent);
    toolbar_->setObjectName("tlbActions");
    // The toolbar is a plain child of the frame, placed by hand rather than docked with
    // addToolBar(). It is wider than its parent, 15615 against 13755, so it spans the whole width
    // and the frame clips the rest.
    toolbar_->setGeometry(TwipsRect(0, 120, 15615, 390));
    toolbar_->setIconSize(QSize(20, 20));
    toolbar_->setMovable(false);
    // Each button keeps its key twice: with a prefix as its object name, as in tlbActions_New, and
    // bare in its data. The same key selects the icon, so it must be one ToolbarIcon() knows.
    auto button = [&](const char* key, auto slot) {
        QAction* a = toolbar_->addAction(ToolbarIcon(key), QString());
        a->setObjectName(QString("tlbActions_") + key);
        a->setData(QString(key));
        connect(a, &QAction::triggered, this, slot);
    };
    button("New", [this] {
        TransferFocus();
        files_.NewFile();
    });
    button("Open", [this] {
        TransferFocus();
        files_.OpenFile();
    });
    button("Save", [this] {
        TransferFocus();
        files_.SaveFile();
    });
    toolbar_->addSeparator();
    button("Read", [this] { readFromRadio(); });
    button("Write", [this] { writeToRadio(); });
    button("Tunning", [this] { TransferFocus(); });  // the tuning button only commits the grid
    toolbar_->addSeparator();
    button("Help", [this] {
        TransferFocus();
        openAbout();
    });

    // The model choice, kept inside the toolbar and never shown in the user's tool.
    picture1_ = new QWidget(toolbar_);
    picture1_->setObjectName("Picture1");
    picture1_->setGeometry(TwipsRect(3120, 0, 8055, 375));
    const QFont blue = SongTiFont(12, true);
    QPalette bluePalette = picture1_->palette();
    bluePalette.setColor(QPalette::WindowText, Qt::blue);
    picture1_->setPalette(bluePalette);
    auto* label4 = new QLabel(picture1_);
    label4->setObjectName("Label4");
    label4->setFont(blue);
    label4->move(Twips(1440), Twips(45));
    option1_ = new QRadioButton(picture1_);
    option1_->setObjectName("Option1");
    option1_->setFont(blue);
    option1_->move(Twips(3360), 0);
    // Radio buttons with the same parent exclude each other, so checking one clears the other. The
    // start matches modelIndex_, which is 0, and setChecked() does not send clicked, so
    // modelOption() is not called here.
    option1_->setChecked(true);
    option2_ = new QRadioButton(picture1_);
    option2_->setObjectName("Option2");
    option2_->setFont(blue);
    option2_->move(Twips(5040), 0);
    connect(option1_, &QRadioButton::clicked, this, [this] { modelOption(0); });
    connect(option2_, &QRadioButton::clicked, this, [this] { modelOption(1); });
    picture1_->hide();
}

// Edit menu -----------------------------------------------------------------------------------

void frmMain::buildEditMenu(QMenu* edit) {
    // Undo and redo name the step they take back or do again, and enable themselves.
    undo_ = edit->addAction(QString());
    undo_->setObjectName("mnuEdit_Undo");
    undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_ = edit->addAction(QString());
    redo_->setObjectName("mnuEdit_Redo");
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // An open cell editor is committed first, so the step it makes is the one taken back. Under
    // the lock the history stays as it is.
    document_.bindUndoRedo(
        undo_, redo_, [this] { return prefs_.language(); }, [this] { TransferFocus(); });
    edit->addSeparator();
    auto item = [&](const char* name, QKeySequence keys, auto slot) {
        QAction* a = edit->addAction(QString());
        a->setObjectName(name);
        a->setShortcut(keys);
        // The grid takes these keys itself while it has the focus; the menu shows them.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuEdit_Cut", QKeySequence::Cut, [this] { grid_->cutChannels(); });
    item("mnuEdit_Copy", QKeySequence::Copy, [this] { grid_->copyChannels(); });
    item("mnuEdit_Paste", QKeySequence::Paste, [this] { grid_->pasteChannels(); });
    item("mnuEdit_Delete", QKeySequence(Qt::Key_Delete), [this] { grid_->deleteChannels(); });
    edit->addSeparator();
    item("mnuEdit_Insert", QKeySequence(Qt::Key_Insert), [this] { grid_->insertEmptyChannel(); });
    // The argument is the direction: -1 moves the chosen channels up and 1 moves them down.
    item("mnuEdit_MoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up),
         [this] { grid_->moveChannels(-1); });
    item("mnuEdit_MoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down),
         [this] { grid_->moveChannels(1); });
    edit->addSeparator();
    // The empty key sequence leaves this item without a shortcut in the menu.
    item("mnuEdit_SelectAll", QKeySequence(), [this] { grid_->selectAllChannels(); });
}

// Start-up and shut-down ----------------------------------------------------------------------

void frmMain::Load() {
    SettingsStore::ReadValue(
        "Model");  // read as the radio family always has; its value is not used
    const QString storedLanguage = SettingsStore::ReadValue("Language");
    // Must come before the captions are set below, because they depend on the language in prefs_.
    prefs_ = StartingPreferences(storedLanguage.toStdString(), UserDecimalSeparator());

    {
        // Adding the first item to an empty box selects it and would send change signals during
        // start-up. The blocker silences the box until the closing brace. Items are added in
        // BandTable order, so an item's index is its place in the table.
        const QSignalBlocker quiet(combo1_);
        for (const BandEntry& band : BandTable) combo1_->addItem(Q(band.text));
        combo1_->setCurrentIndex(0);
    }
    panel_->RefreshCaptions();
    setWindowTitle(QString());

    RefreshAll();
    // Any flag other than 1 counts as English, so exactly one of the two items is checked.
    // setChecked() does not send triggered, so switchLanguage() does not run.
    action("mnuLan_CHS")->setChecked(prefs_.LanguageFlag == 1);
    action("mnuLan_Eng")->setChecked(prefs_.LanguageFlag != 1);
    tickClock();
}

// The open cell is committed first so that QueryClose() judges the document with the last entry in
// it. If it refuses, the event is ignored, the window stays open with a fresh title, and no
// settings are written; they are stored only once closing is certain.
void frmMain::closeEvent(QCloseEvent* event) {
    TransferFocus();
    if (!files_.QueryClose()) {
        event->ignore();
        refreshTitle();
        return;
    }
    // A failure to store the two values is not worth a word: the next start uses the defaults.
    SettingsStore::WriteValue("Model", QString::number(doc_.band().BandIndex));
    SettingsStore::WriteValue("language", QString::number(prefs_.LanguageFlag));
    event->accept();
}

}  // namespace velquor
