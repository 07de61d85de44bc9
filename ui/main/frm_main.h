// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programmer's main window: menus, toolbar, status bar, the band box, the channel grid and the
// function settings panel over the one document. It runs the start-up and the shut-down, keeps
// the stored settings, and opens every other window modally. Every change a control makes is an
// edit of the document, and every control follows the document's changed() signal; each command
// first commits an open cell editor (TransferFocus). The logic lives in image/, files/, link/ and
// document/.

#include <QDate>
#include <QMainWindow>
#include <QTranslator>
#include <filesystem>
#include <functional>
#include <memory>

#include "document/document.h"
#include "document/file_commands.h"
#include "image/program_state.h"
#include "link/clone_run.h"
#include "platform/prompts.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QTimer;
class QToolBar;
class QWidget;

namespace velquor {

struct ChannelCard;
struct ChannelPlanFile;
class PrinterPrompt;
struct ReadBackupResult;

class ChannelGridEditor;
class ChannelPowerEdits;
class FunctionPanel;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // prompts answers every question and file dialog; nullptr shows real dialogs.
    explicit frmMain(UserPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    // The document the window edits; its Qt adapter announces every change to the window.
    ImageDocument& document() { return doc_; }
    ProgramState& prefs() { return prefs_; }
    ChannelGridEditor& channels() { return *grid_; }

    // Lays every control out and fills it from the document and the language in force.
    void RefreshAll();
    // Commits an open cell editor of the channel grid and gives the focus back to the grid.
    void TransferFocus();
    void setStatusPort();  // panel 1: "COM" and PortNumber
    void refreshTitle();   // caption and panel 4 from BuildMainTitle, with the file's name
    // After a read from the radio: the path of its backup (or why none was kept) in the status bar.
    void showBackupPath(const ReadBackupResult& backup);

    QLabel* statusPanel(int n) const { return panels_[n - 1]; }

    // Opens a data file named outside the window (the command line, a double-click on a .tw file)
    // with the checks and messages of File Open.
    void openDataFile(const std::string& path) { files_.LoadFile(path); }

    // The radio commands; the clone window runs the exchange itself.
    void readFromRadio();
    void writeToRadio();

    // Who answers File > Print's printer dialog; nullptr (the default) shows the real one.
    void setPrinterPrompt(PrinterPrompt* prompt);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    QMenu* addMenu(const char* name);
    QAction* addItem(QMenu* menu, const char* name, const std::function<void()>& slot);
    void setGreyPalette();
    void buildChannelFrame();
    void buildBandFrame();
    void buildFunctionFrame();
    void buildMenus();
    void buildFileMenu(QMenu* file);
    void buildEditMenu(QMenu* edit);
    void nameForScreenReaders();  // accessible names in the language in force
    void buildToolbar(QWidget* parent);
    void buildStatusBar();
    void RefreshCaptions();
    void followDocument();    // the controls after any change of the document
    void showDocumentBand();  // the band box after a new starting point
    void showCustomBand();    // the band box's custom item, in the language in force
    void bandChosen(int index);
    void settingChosen(int i, int item);
    void switchLanguage(std::uint8_t flag);
    void toggleLock();
    void modelOption(std::uint8_t model);
    void openCloneWindow(CloneDirection direction);
    void openPortDialog();
    void openAbout();
    void openTuning();
    void openEmbeddedMessages();
    void importChannelsCsv();  // the channel table from a CSV file, one undoable step
    void exportChannelsCsv();
    // File > Channel plans, Print and Export PDF (frm_main_plans.cpp).
    void buildPlanAndCardItems(QMenu* file);
    void refreshPlanAndCardCaptions();
    void fillPlansMenu(QMenu* menu);
    void addPlanItems(QMenu* menu, const std::vector<ChannelPlanFile>& plans);
    void placeChannelPlan(const ChannelPlanFile& plan);  // one undoable step
    ChannelCard channelCard() const;
    std::filesystem::path channelCardPdf() const;  // the name Print and Export PDF propose
    void printChannelCard();
    void exportChannelCardPdf();
    void tickClock();
    QAction* action(const char* name) const;

    ProgramState prefs_;
    Document document_;
    ImageDocument& doc_ = document_.core();
    std::unique_ptr<UserPrompts> ownPrompts_;
    UserPrompts* prompts_;
    FileCommands files_;
    std::uint8_t modelIndex_ = 0;  // the grid's layout: 0 the 128-channel K37, 1 the 16-channel T54

    QWidget* frame2_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame3_ = nullptr;
    QGroupBox* frame4_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QWidget* picture1_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    ChannelGridEditor* grid_ = nullptr;
    ChannelPowerEdits* edits_ = nullptr;  // set, sort, close gaps, fill, find
    FunctionPanel* panel_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QLabel* panels_[6] = {};
    QTimer* clock_ = nullptr;
    QDate lastDate_;
    // The toolkit's own words (Yes, No, Cancel on message boxes) in Chinese while Chinese is on.
    QTranslator toolkitChinese_;
    bool toolkitChineseInstalled_ = false;
    PrinterPrompt* printerPrompt_ = nullptr;
};

}  // namespace velquor
