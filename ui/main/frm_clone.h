#pragma once
// The clone window: reads the radio's memory into the image, or writes the image to the radio,
// with a progress bar. The exchange itself is the CloneRun's; this window starts it, shows its
// progress and closes when it ends. The main window sets CloneDirection (and, for a write, commits
// its edits and marks row 148) before opening it.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "files/read_backups.h"
#include "image/band.h"
#include "image/program_state.h"
#include "platform/prompts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velquor {

class CloneRun;
class LinkClock;
class LinkPort;

class frmClone : public QDialog {
    Q_OBJECT
public:
    // onImageRead runs after a completed read, once the rows are in the image and the band has
    // been detected: the main window refreshes its band box, grid, panel and title there.
    frmClone(ProgramState& state, UserPrompts& prompts,
             std::function<void(const DetectedBand&)> onImageRead, QWidget* parent = nullptr);
    ~frmClone() override;

    CloneRun& run() { return *run_; }

    // Every completed read keeps a backup of the image as it came from the radio in the data
    // folder's "backups"; a failed read keeps nothing. The file is written on a worker thread so
    // the event loop never waits for the disk; onBackupKept then runs on the main thread with the
    // backup's path (or why none was kept), unless the parent window has gone by then.
    std::function<void(const ReadBackupResult&)> onBackupKept;
    static std::filesystem::path BackupsFolder();

public slots:
    void reject() override;  // cmdCancel, Escape: the radio gets nothing more

private:
    void SetupCloneWindow();
    void startRun();  // cmdOK
    void reportEnd();  // the run's end, noted in endPending_, once
    void runFinished(bool imageRead);
    void keepBackup();

    ProgramState& state_;
    UserPrompts& prompts_;
    std::function<void(const DetectedBand&)> onImageRead_;
    std::unique_ptr<LinkClock> clock_;
    std::unique_ptr<LinkPort> port_;
    std::unique_ptr<CloneRun> run_;

    QLabel* lblPercent_ = nullptr;
    QProgressBar* prgPercent_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QCheckBox* check1_ = nullptr;
    std::optional<bool> endPending_;  // the run has ended (and read an image) but is not reported
};

}  // namespace velquor
