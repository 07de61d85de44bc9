// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-cli print: the channel card as the window prints it, made without a display.

#include <QGuiApplication>
#include <QtGlobal>
#include <filesystem>

#include "cli/plan_verbs.h"
#include "cli/report.h"
#include "document/channel_card.h"
#include "image/band.h"

namespace velquor::cli {

namespace {
// The toolkit's notes about the platform it runs on (no runtime folder, no display) mean nothing
// to someone making a PDF; real failures are reported by the verb.
void QuietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "velquor-cli: %s\n", qPrintable(message));
}
}  // namespace

int RunPrint(const std::string& input, const std::string& output, Language language, bool letter) {
    const auto image = LoadImage(input);
    if (!image) return 1;
    // Text layout needs a toolkit with fonts, not a screen: the offscreen platform has both.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietToolkit);
    static int argc = 1;
    static char name[] = "velquor-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication toolkit(argc, argv);

    ChannelCard card;
    card.image = *image;
    DetectBand(card.band, *image, {language, '.'});
    card.fileName = std::filesystem::path(input).filename().string();
    card.date = QDate::currentDate();
    card.locale = {language, '.'};
    const std::filesystem::path inputs[] = {input};
    const FileWriteResult written =
        WriteChannelCardPdf(card, letter ? QPageSize::Letter : QPageSize::A4, output, inputs);
    return written.ok ? 0 : FailOutput(written.error);
}

}  // namespace velquor::cli
