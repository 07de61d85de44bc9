// SPDX-License-Identifier: GPL-3.0-or-later
// velquor: the programmer's window.
//
//   velquor [FILE.tw]    opens the window, and FILE.tw in it when given
//   velquor --help | --version
#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <cstdio>

#include "image/texts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"
#include "ui/main/frm_main.h"
#include "ui/main/toolbar_icons.h"

namespace {
struct Arguments {
    int exitCode = -1;  // >= 0: answered on the terminal, no window
    QString file;
};

// The arguments are read by a plain core application before the window system is touched, so
// --help and --version answer on a terminal without a display.
Arguments ReadArguments(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QCommandLineParser parser;
    parser.setApplicationDescription("Reads, edits and writes the memory of Velquor K37 and T54 radios.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("file", "A .tw data file to open.", "[FILE.tw]");
    Arguments result;
    if (!parser.parse(args)) {
        std::fprintf(stderr, "velquor: %s\n", qPrintable(parser.errorText()));
        result.exitCode = 2;
    } else if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        result.exitCode = 0;
    } else if (parser.isSet(version)) {
        std::printf("velquor %s\n", velquor::VersionText.data());
        result.exitCode = 0;
    } else if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "velquor: one data file at a time\n");
        result.exitCode = 2;
    } else if (!parser.positionalArguments().isEmpty()) {
        result.file = parser.positionalArguments().constFirst();
    }
    return result;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setOrganizationName("Velquor");
    QCoreApplication::setApplicationName("Velquor");
    QCoreApplication::setApplicationVersion(velquor::Q(velquor::VersionText));
    const Arguments arguments = ReadArguments(argc, argv);
    if (arguments.exitCode >= 0) return arguments.exitCode;

    QApplication app(argc, argv);
    QApplication::setWindowIcon(velquor::ProgramIcon());
    QApplication::setFont(velquor::SongTiFont(9));

    velquor::frmMain window;
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    if (!arguments.file.isEmpty()) window.openDataFile(arguments.file.toStdString());
    return QApplication::exec();
}
