#include "ui/main/frm_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QUndoStack>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "files/read_backups.h"
#include "image/band.h"
#include "image/radio_model.h"
#include "image/texts.h"
#include "platform/qt_prompts.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "platform/window_metrics.h"
#include "ui/main/captions.h"
#include "ui/main/channel_grid.h"
#include "ui/main/channel_table_model.h"
#include "ui/main/frm_about.h"
#include "ui/main/function_panel.h"
#include "ui/main/toolbar_icons.h"

namespace velquor {

namespace {
char UserDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == "," ? ',' : '.';
}

// Relative widths of the six status bar panels: port, date, clock, range, version, empty.
constexpr double kPanelShares[6] = {1, 1, 1, 2.6, 1, 4.5};
}  // namespace

frmMain::frmMain(UserPrompts* prompts, QWidget* parent)
    : QMainWindow(parent),
      ownPrompts_(prompts ? nullptr : std::make_unique<QtPrompts>(this)),
      prompts_(prompts ? prompts : ownPrompts_.get()),
      files_(state_, *this, *prompts_) {
    setObjectName("frmMain");
    setWindowIcon(ProgramIcon());
    setFont(SongTiFont(9));
    QPalette greyPalette = palette();
    greyPalette.setColor(QPalette::Window, QColor(192, 192, 192));
    // While the lock is on, captions stay readable: a darker grey than the toolkit's own
    // disabled text, which on this grey background all but disappears.
    const QColor lockedText(96, 96, 96);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        greyPalette.setColor(QPalette::Disabled, role, lockedText);
    greyPalette.setColor(QPalette::Disabled, QPalette::Light, QColor(255, 255, 255));
    setPalette(greyPalette);

    frame2_ = new QWidget(this);
    frame2_->setObjectName("Frame2");
    frame2_->setFixedSize(Twips(13755), Twips(7920));
    setCentralWidget(frame2_);

    buildMenus();
    buildToolbar(frame2_);

    frame1_ = new QGroupBox(frame2_);
    frame1_->setObjectName("Frame1");
    frame1_->setGeometry(TwipsRect(240, 600, 9750, 6855));
    undo_ = new QUndoStack(this);
    grid_ = new ChannelGridEditor(state_, *prompts_, *undo_, frame1_);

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
    connect(combo1_, &QComboBox::activated, this, &frmMain::bandChosen);

    frame4_ = new QGroupBox(frame2_);
    frame4_->setObjectName("Frame4");
    frame4_->setGeometry(TwipsRect(10080, 600 + 975 + 105, 3495, 5775));
    panel_ = new FunctionPanel(state_, frame4_);
    buildUndo();

    auto* label3 = new QLabel(frame2_);
    label3->setObjectName("Label3");
    label3->setGeometry(TwipsRect(7200, 7920, 5655, 375));
    label3->hide();

    buildStatusBar();

    clock_ = new QTimer(this);
    clock_->setObjectName("Time");
    clock_->setSingleShot(true);
    connect(clock_, &QTimer::timeout, this, &frmMain::tickClock);

    Load();
    // A fixed single border without a maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
}

frmMain::~frmMain() = default;

QAction* frmMain::action(const char* name) const { return findChild<QAction*>(name); }

// Building the window -------------------------------------------------------------------------

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [&](const char* name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    auto item = [&](QMenu* m, const char* name, auto slot) {
        QAction* a = m->addAction(QString());
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto hidden = [&](QMenu* m, const char* name) {
        QAction* a = m->addAction(QString());
        a->setObjectName(name);
        a->setVisible(false);
        return a;
    };

    QMenu* file = menu("mnuFile");
    item(file, "mnuFileNew", [this] { files_.NewFile(); });
    item(file, "mnuFileOpen", [this] { TransferFocus(); files_.OpenFile(); });
    item(file, "mnuFileSave", [this] { files_.SaveFile(); });
    item(file, "mnuFile_SaveAs", [this] { files_.SaveFileAs(); });
    file->addSeparator();
    item(file, "mnuFile_ImportCsv", [this] { TransferFocus(); importChannelsCsv(); });
    item(file, "mnuFile_ExportCsv", [this] { TransferFocus(); exportChannelsCsv(); });
    file->addSeparator()->setObjectName("mnuFileBar2");
    item(file, "mnuFileExit", [this] { TransferFocus(); close(); });

    QMenu* program = menu("mnuProgram");
    item(program, "mnuProgram_Read", [this] { readFromRadio(); })->setShortcut(QKeySequence("Ctrl+R"));
    item(program, "mnuProgram_Write", [this] { writeToRadio(); })->setShortcut(QKeySequence("Ctrl+W"));
    program->addSeparator()->setObjectName("mnuFileBar4");
    // A factory build shows these; the user's tool keeps them hidden.
    connect(hidden(program, "mnuAdvanded"), &QAction::triggered, this, [this] { openTuning(); });
    connect(hidden(program, "mnuProgram_Emb"), &QAction::triggered, this, [this] { openEmbeddedMessages(); });
    hidden(program, "mnuProgram_Debug");
    hidden(program, "mnuProgram_Test");

    QMenu* settings = menu("mnuSet");
    QAction* lock = settings->addAction(QString());
    lock->setObjectName("mnuSet_Lock");
    lock->setCheckable(true);
    connect(lock, &QAction::triggered, this, [this] { toggleLock(); });

    // The port entry is a menu title that acts on its own click.
    QAction* com = bar->addAction(QString());
    com->setObjectName("mnuCOM");
    connect(com, &QAction::triggered, this, [this] { TransferFocus(); openPortDialog(); });

    QMenu* language = menu("mnuLan");
    QAction* chinese = item(language, "mnuLan_CHS", [this] { switchLanguage(1); });
    QAction* english = item(language, "mnuLan_Eng", [this] { switchLanguage(0); });
    chinese->setCheckable(true);
    english->setCheckable(true);

    QMenu* help = menu("mnuHelp");
    item(help, "mnuHelp_About", [this] { TransferFocus(); openAbout(); });
}

void frmMain::buildToolbar(QWidget* parent) {
    toolbar_ = new QToolBar(parent);
    toolbar_->setObjectName("tlbActions");
    toolbar_->setGeometry(TwipsRect(0, 120, 15615, 390));
    toolbar_->setIconSize(QSize(20, 20));
    toolbar_->setMovable(false);
    auto button = [&](const char* key, auto slot) {
        QAction* a = toolbar_->addAction(ToolbarIcon(key), QString());
        a->setObjectName(QString("tlbActions_") + key);
        a->setData(QString(key));
        connect(a, &QAction::triggered, this, slot);
    };
    button("New", [this] { TransferFocus(); files_.NewFile(); });
    button("Open", [this] { TransferFocus(); files_.OpenFile(); });
    button("Save", [this] { TransferFocus(); files_.SaveFile(); });
    toolbar_->addSeparator();
    button("Read", [this] { readFromRadio(); });
    button("Write", [this] { writeToRadio(); });
    button("Tunning", [this] { TransferFocus(); });  // the tuning button only commits the grid
    toolbar_->addSeparator();
    button("Help", [this] { TransferFocus(); openAbout(); });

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
    option1_->setChecked(true);
    option2_ = new QRadioButton(picture1_);
    option2_->setObjectName("Option2");
    option2_->setFont(blue);
    option2_->move(Twips(5040), 0);
    connect(option1_, &QRadioButton::clicked, this, [this] { modelOption(0); });
    connect(option2_, &QRadioButton::clicked, this, [this] { modelOption(1); });
    picture1_->hide();
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("MSBar");
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString("MSBar_Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The panels share the window's width by their stretch, so the last one ends inside it.
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        panel->setFixedHeight(Twips(345) - 4);
        panel->setIndent(3);
        bar->addWidget(panel, static_cast<int>(kPanelShares[i] * 10));
        panels_[i] = panel;
    }
}

void frmMain::showBackupPath(const ReadBackupResult& backup) {
    const std::string text = backup.ok ? Fill(Word::BackupKept, state_.language(), backup.path.string())
                                       : Fill(Word::BackupNotKept, state_.language(), backup.error);
    statusBar()->showMessage(Q(text), 20'000);
}

// Start-up and shut-down ----------------------------------------------------------------------

void frmMain::Load() {
    SettingsStore::ReadValue("Model");  // read as the radio family always has; its value is not used
    const QString storedLanguage = SettingsStore::ReadValue("Language");
    StartUp(state_, storedLanguage.toStdString(), UserDecimalSeparator());

    {
        const QSignalBlocker quiet(combo1_);
        for (const BandEntry& band : BandTable) combo1_->addItem(Q(band.text));
        combo1_->setCurrentIndex(0);
    }
    panel_->RefreshCaptions();
    setWindowTitle(QString());

    RefreshAll();
    action("mnuLan_CHS")->setChecked(state_.LanguageFlag == 1);
    action("mnuLan_Eng")->setChecked(state_.LanguageFlag != 1);
    TakeSnapshot(state_.image, state_.snapshot);
    tickClock();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!files_.QueryClose()) {
        event->ignore();
        return;
    }
    // A failure to store the two values is not worth a word: the next start uses the defaults.
    SettingsStore::WriteValue("Model", QString::number(state_.band.BandIndex));
    SettingsStore::WriteValue("language", QString::number(state_.LanguageFlag));
    event->accept();
}

// Refreshes -----------------------------------------------------------------------------------

void frmMain::RefreshCaptions() {
    const bool chinese = state_.LanguageFlag == 1;
    // Without the toolkit's translations installed, its buttons simply keep their English words.
    if (chinese && !toolkitChineseInstalled_ &&
        (!toolkitChinese_.isEmpty() ||
         toolkitChinese_.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))) {
        toolkitChineseInstalled_ = QCoreApplication::installTranslator(&toolkitChinese_);
    } else if (!chinese && toolkitChineseInstalled_) {
        QCoreApplication::removeTranslator(&toolkitChinese_);
        toolkitChineseInstalled_ = false;
    }
    for (const Caption& caption : MainWindowCaptions) {
        const QString text = Q(Text(caption.word, state_.language()));
        QObject* target = findChild<QObject*>(Q(caption.objectName));
        if (!target) continue;
        if (auto* a = qobject_cast<QAction*>(target)) {
            if (caption.property == CaptionProperty::ToolTip) a->setToolTip(text);
            else a->setText(text);
        } else if (auto* m = qobject_cast<QMenu*>(target)) {
            m->setTitle(text);
        } else if (auto* label = qobject_cast<QLabel*>(target)) {
            label->setText(text);
        } else if (auto* option = qobject_cast<QRadioButton*>(target)) {
            option->setText(text);
        } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
            group->setTitle(text);
        }
    }
    for (std::size_t i = 0; i < BandTable.size(); ++i) combo1_->setItemText(static_cast<int>(i), Q(BandTable[i].text));
    // The custom entry follows the language too.
    if (hasCustomBand_ && combo1_->count() > CustomBandIndex)
        combo1_->setItemText(CustomBandIndex, Q(CustomBandText(customLow_, customHigh_, state_.locale())));
    panel_->RefreshCaptions();
}

void frmMain::RefreshAll() {
    state_.ModelIndex = 0;
    RefreshCaptions();
    grid_->RefreshChGrid();
    RefreshData();
    setStatusPort();
    panels_[4]->setText(QString("Version ") + Q(VersionText));
    refreshTitle();
}

void frmMain::RefreshChData() { grid_->RefreshChData(); }
void frmMain::RefreshData() { panel_->RefreshData(); }

void frmMain::setStatusPort() { panels_[0]->setText(QString("COM%1").arg(state_.PortNumber)); }

void frmMain::refreshTitle() {
    const MainTitle title = BuildMainTitle(state_.band, state_.locale());
    panels_[3]->setText(Q(title.rangeText));
    // Once a file is open or saved, its name leads, with a mark while the image differs from it.
    QString prefix;
    if (state_.CurrentFilePath != UntitledPath) {
        prefix = QFileInfo(QString::fromStdString(state_.CurrentFilePath)).fileName();
        if (IsModified(state_.image, state_.snapshot)) prefix += '*';
        prefix += " - ";
    }
    setWindowTitle(prefix + Q(title.title));
}

void frmMain::TransferFocus() { grid_->TransferFocus(); }

void frmMain::SaveAll() {
    StoreChannelCount(state_.image, ModelK37);
    grid_->SaveChData();
    panel_->SaveFunctionData();
}

void frmMain::refreshAfterNew() {
    undo_->clear();
    RefreshChData();
    RefreshData();
    refreshTitle();
}

void frmMain::refreshAfterSave() {
    undo_->setClean();
    refreshTitle();
}

void frmMain::buildUndo() {
    // A panel choice is stored at once, as one undoable step like every grid edit.
    connect(panel_, &FunctionPanel::settingChosen, this, [this](int i) {
        grid_->model()->edit(Q(FunctionSettingLabel(i, state_.language())), [this](MemoryImage&) {
            panel_->SaveFunctionData();
        });
    });
    // Whatever changed the image (an edit, an undo, a redo), the panel and the title follow.
    connect(grid_->model(), &ChannelTableModel::imageEdited, this, [this] {
        panel_->RefreshData();
        refreshTitle();
    });
    // Undo and redo have no menu items; their keys work anywhere in the window (a text editor
    // with the focus keeps its own Ctrl+Z for its text).
    auto* undoAction = new QAction(this);
    undoAction->setObjectName("actUndo");
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    connect(undoAction, &QAction::triggered, this, [this] {
        TransferFocus();
        undo_->undo();
    });
    auto* redoAction = new QAction(this);
    redoAction->setObjectName("actRedo");
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(redoAction, &QAction::triggered, this, [this] {
        TransferFocus();
        undo_->redo();
    });
    for (QAction* a : {undoAction, redoAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

void frmMain::showDetectedBand(const DetectedBand& band) {
    if (band.index == CustomBandIndex) {
        customLow_ = state_.band.BandLow;
        customHigh_ = state_.band.BandHigh;
        hasCustomBand_ = true;
        if (combo1_->count() > CustomBandIndex) combo1_->setItemText(CustomBandIndex, Q(band.customText));
        else combo1_->addItem(Q(band.customText));
    }
    // The band is already confirmed, so the selection asks nothing.
    const QSignalBlocker quiet(combo1_);
    combo1_->setCurrentIndex(band.index);
}

void frmMain::refreshAfterOpen(const DetectedBand& band) {
    undo_->clear();
    showDetectedBand(band);
    RefreshAll();
}

// Band box ------------------------------------------------------------------------------------

void frmMain::bandChosen(int index) {
    BandState& band = state_.band;
    band.BandIndex = static_cast<std::uint8_t>(index);
    if (band.BandIndex != band.ConfirmedBandIndex) {
        const Language lang = state_.language();
        const Message question{std::string(Text(Word::ChangeBandQuestion, lang)),
                               std::string(ProductName), Buttons::OkCancel, Icon::Information, Answer::Cancel};
        if (prompts_->ask(question) != Answer::Ok) {
            band.BandIndex = band.ConfirmedBandIndex;
            const QSignalBlocker quiet(combo1_);
            combo1_->setCurrentIndex(band.ConfirmedBandIndex);
            return;
        }
        // The custom entry stands for the limits the last load found.
        if (band.BandIndex == CustomBandIndex && hasCustomBand_) band.setLimits(customLow_, customHigh_);
        ApplyBand(band, state_.image);
        ClearChannels(state_.image, state_.snapshot);
        RefreshChData();
        refreshTitle();
    }
    band.ConfirmedBandIndex = band.BandIndex;
}

// Language, lock, model -----------------------------------------------------------------------

void frmMain::switchLanguage(std::uint8_t flag) {
    TransferFocus();
    grid_->SaveChData();
    // The panel's choices are stored too, so switching the language never loses one.
    panel_->SaveFunctionData();
    action(flag == 1 ? "mnuLan_CHS" : "mnuLan_Eng")->setChecked(true);
    state_.LanguageFlag = flag;
    action(flag == 1 ? "mnuLan_Eng" : "mnuLan_CHS")->setChecked(false);
    RefreshCaptions();
    RefreshAll();
}

void frmMain::toggleLock() {
    const bool locked = action("mnuSet_Lock")->isChecked();
    if (locked) grid_->setLocked(true);
    frame1_->setEnabled(!locked);
    frame3_->setEnabled(!locked);
    frame4_->setEnabled(!locked);
    if (!locked) grid_->setLocked(false);
}

void frmMain::modelOption(std::uint8_t model) {
    // The grid showing is stored before the window is rebuilt, so a model click never drops an
    // edit; the channel count is written after that store, which would otherwise reset it.
    TransferFocus();
    SaveAll();
    SelectModel(state_, model);
    RefreshAll();
}

// Other windows -------------------------------------------------------------------------------

void frmMain::readFromRadio() {
    TransferFocus();
    state_.CloneDirection = 0;
    openCloneWindow();
}

void frmMain::writeToRadio() {
    TransferFocus();
    SaveAll();
    state_.CloneDirection = 1;
    PrepareImageForWrite(state_.image);
    openCloneWindow();
}

void frmMain::openAbout() {
    frmAbout about(state_.language(), this);
    about.exec();
}

void frmMain::tickClock() {
    const QDateTime now = QDateTime::currentDateTime();
    if (now.date() != lastDate_) {
        lastDate_ = now.date();
        panels_[1]->setText(QLocale().toString(lastDate_, QLocale::ShortFormat));
    }
    panels_[2]->setText(now.time().toString("hh:mm:ss"));
    // Wake at the next turn of the second rather than every millisecond.
    clock_->start(1000 - now.time().msec());
}

}  // namespace velquor
