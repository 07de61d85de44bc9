// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone window: reads the radio's memory into the image, or writes the image to the radio,
// with a progress bar. The exchange itself is the CloneRun's; this window starts it, shows its
// progress and closes when it ends. The main window hands it the request (for a write, the image
// as it goes to the radio) and takes a completed read's image back from the result.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "files/read_backups.h"
#include "link/clone_run.h"
#include "platform/prompts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velquor {

class LinkClock;
class LinkPort;

class frmClone : public QDialog {
    Q_OBJECT
public:
    // portNumber is the COM number whose device the run opens. onImageRead runs after a completed
    // read with its result (the image and the band it names): the main window makes it the
    // document's new starting point.
    frmClone(CloneRequest request, int portNumber, UserPrompts& prompts,
             std::function<void(const CloneResult&)> onImageRead, QWidget* parent = nullptr);
    ~frmClone() override;

    CloneRun& run() { return *run_; }

    // Every completed read keeps a backup of the image as it came from the radio in
    // ReadBackupsFolder(); a failed read keeps nothing. The file is written on a worker thread so
    // the event loop never waits for the disk; onBackupKept then runs on the main thread with the
    // backup's path (or why none was kept), unless the parent window has gone by then.
    std::function<void(const ReadBackupResult&)> onBackupKept;

public slots:
    void reject() override;  // cmdCancel, Escape: the radio gets nothing more

private:
    void buildProgressControls();
    void buildPasswordArea();
    void createRun(CloneRequest request, int portNumber);
    void SetupCloneWindow();
    void startRun();   // cmdOK
    void reportEnd();  // the run's end, noted in endPending_, once
    void runFinished(bool imageRead);
    void keepBackup(const MemoryImage& image);

    UserPrompts& prompts_;
    std::function<void(const CloneResult&)> onImageRead_;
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
