#pragma once
// The programmer's main window: menus, toolbar, status bar, the band box, the channel grid and the
// function settings panel over the one memory image. It runs the start-up and the shut-down, keeps
// the two stored settings, and opens every other window modally. Each command commits an open cell
// editor first (TransferFocus); the logic itself lives in image/, files/ and link/.

#include <QDate>
#include <QMainWindow>
#include <QTranslator>
#include <memory>

#include "files/file_commands.h"
#include "image/program_state.h"
#include "platform/prompts.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QTimer;
class QToolBar;
class QUndoStack;
class QWidget;

namespace velquor {

struct ReadBackupResult;

class ChannelGridEditor;
class FunctionPanel;

class frmMain : public QMainWindow, private DocumentView {
    Q_OBJECT
public:
    // prompts answers every question and file dialog; nullptr shows real dialogs.
    explicit frmMain(UserPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    ProgramState& state() { return state_; }
    ChannelGridEditor& channels() { return *grid_; }
    QUndoStack& undoStack() { return *undo_; }

    // Public methods other windows call.
    void RefreshAll();
    void RefreshChData();
    void RefreshData();
    void TransferFocus();
    void SaveAll();
    void setStatusPort();        // panel 1: "COM" and PortNumber
    void refreshTitle();         // caption and panel 4 from BuildMainTitle
    void showDetectedBand(const DetectedBand& band);  // the band box after a load
    // After a read from the radio: the path of its backup (or why none was kept) in the status bar.
    void showBackupPath(const ReadBackupResult& backup);

    QLabel* statusPanel(int n) const { return panels_[n - 1]; }

    // Opens a data file named outside the window (the command line, a double-click on a .tw file)
    // with the checks and messages of File Open.
    void openDataFile(const std::string& path) { files_.LoadFile(path); }

    // The radio commands; the clone window runs the exchange itself.
    void readFromRadio();
    void writeToRadio();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // DocumentView
    void commitCellEditor() override { TransferFocus(); }
    void saveAll() override { SaveAll(); }
    void refreshAfterNew() override;
    void refreshAfterOpen(const DetectedBand& band) override;
    void refreshAfterSave() override;

    void Load();
    void buildMenus();
    void buildToolbar(QWidget* parent);
    void buildStatusBar();
    void RefreshCaptions();
    void bandChosen(int index);
    void switchLanguage(std::uint8_t flag);
    void toggleLock();
    void modelOption(std::uint8_t model);
    void openCloneWindow();
    void openPortDialog();
    void openAbout();
    void openTuning();
    void openEmbeddedMessages();
    void importChannelsCsv();  // the channel table from a CSV file, one undoable step
    void exportChannelsCsv();
    void tickClock();
    QAction* action(const char* name) const;
    void buildUndo();

    ProgramState state_;
    std::unique_ptr<UserPrompts> ownPrompts_;
    UserPrompts* prompts_;
    FileCommands files_;
    QUndoStack* undo_ = nullptr;  // every change to the channel table and the settings panel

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
    FunctionPanel* panel_ = nullptr;
    QLabel* panels_[6] = {};
    QTimer* clock_ = nullptr;
    QDate lastDate_;
    // The toolkit's own words (Yes, No, Cancel on message boxes) in Chinese while Chinese is on.
    QTranslator toolkitChinese_;
    bool toolkitChineseInstalled_ = false;

    // The limits a load found when they match no table band; choosing the custom item brings
    // them back.
    double customLow_ = 0, customHigh_ = 0;
    bool hasCustomBand_ = false;
};

}  // namespace velquor
