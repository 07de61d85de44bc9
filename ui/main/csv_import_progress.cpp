// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/csv_import_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <memory>

#include "image/texts.h"
#include "platform/qt_text.h"

namespace velquor {

namespace {
// How often the dialog shows the progress, in milliseconds.
constexpr int kProgressInterval = 50;
// The dialog's scale.
constexpr int kSteps = 1000;
}  // namespace

ChannelCsvImport ImportChannelsCsvShowingProgress(QWidget* parent, const QString& label,
                                                  std::string text, const MemoryImage& base,
                                                  const BandState& band, bool merge) {
    if (text.size() <= CsvReadAtOnce) return ImportChannelsCsv(text, base, band, merge);

    // The worker's own copies: the window may repaint from its table meanwhile.
    const MemoryImage table = base;
    const BandState limits = band;
    ChannelCsvProgress progress;
    ChannelCsvImport result;
    std::unique_ptr<QThread> worker(QThread::create(
        [&] { result = ImportChannelsCsv(text, table, limits, merge, false, &progress); }));

    // Shown at once and modal, so that nothing the user does reaches the window until the
    // result is in; there is nothing to cancel, the reading ends within a second.
    QProgressDialog dialog(label, QString(), 0, kSteps, parent);
    dialog.setWindowTitle(Q(ProductName));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setCancelButton(nullptr);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);

    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        const std::size_t total = progress.total.load();
        const std::size_t done = progress.done.load();
        if (total > 0) dialog.setValue(static_cast<int>(done * kSteps / total));
    });
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    tick.start(kProgressInterval);
    worker->start();
    loop.exec();
    worker->wait();
    return result;
}

}  // namespace velquor
