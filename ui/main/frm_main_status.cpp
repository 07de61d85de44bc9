// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's status bar: six panels (port, date, clock, band range, version, and the last
// one for the backup of a read), and the clock that keeps the date and time panels current.

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

#include "files/read_backups.h"
#include "image/catalogue.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"
#include "ui/main/frm_main.h"
#include "ui/main/status_panel.h"

namespace velquor {

namespace {
// Relative widths of the six status bar panels: port, date, clock, range, version, empty.
constexpr double kPanelShares[6] = {1, 1, 1, 2.6, 1, 4.5};
}  // namespace

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("MSBar");
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        // The last panel may tell a long path; it cuts it in the middle to fit.
        auto* panel = i == 5 ? new StatusPanel(bar) : new QLabel(bar);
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
    // In the last panel rather than as a status bar message, which would hide the other panels.
    const std::string text = backup.ok
                                 ? Fill(Word::BackupKept, prefs_.language(), backup.path.string())
                                 : Fill(Word::BackupNotKept, prefs_.language(), backup.error);
    auto* panel = static_cast<StatusPanel*>(panels_[5]);
    panel->setWholeText(Q(text));
    QTimer::singleShot(20'000, panel, [panel, shown = Q(text)] {
        if (panel->wholeText() == shown) panel->setWholeText({});
    });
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
