// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-screenshots OUTDIR RADIO_SIM: pictures of the programmer for the README. The main
// window with a loaded file in both languages, the clone window in the middle of a read from the
// (paced) virtual radio, and the port dialog.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "files/data_file.h"
#include "files/file_io.h"
#include "image/channel.h"
#include "image/channel_value.h"
#include "image/program_state.h"
#include "link/mod_comm.h"
#include "platform/qt_prompts.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frm_clone.h"
#include "ui/main/frm_com_port.h"
#include "ui/main/frm_main.h"

using namespace velquor;

namespace {

// A radio as a user might have set it up: business channels with tones, a repeater pair, and a
// few simplex channels without a transmit tone.
MemoryImage DemoImage() {
    const DisplayLocale locale{Language::English, '.'};
    struct Demo {
        const char* rx;
        const char* tx;
        const char* rxTone;
        const char* txTone;
        bool low, carrier, narrow, scan;
    } demo[] = {
        {"446.00625", "446.00625", "67.0", "67.0", false, false, true, true},
        {"446.01875", "446.01875", "D023N", "D023N", false, true, true, true},
        {"446.03125", "446.03125", "None", "None", true, false, true, false},
        {"446.04375", "446.04375", "100.0", "100.0", false, false, true, true},
        {"440.62500", "445.62500", "D754I", "D754I", false, true, false, true},
        {"450.25000", "455.25000", "123.0", "123.0", false, false, false, true},
        {"462.56250", "462.56250", "None", "None", true, false, false, false},
        {"409.75000", "", "None", "None", false, false, false, true},
        {"433.50000", "433.50000", "254.1", "254.1", true, true, true, true},
        {"470.00000", "470.00000", "D311N", "D311N", false, false, false, false},
    };
    MemoryImage image = FreshImage();
    int n = 0;
    for (const Demo& d : demo) {
        Channel channel = NewChannel(*ParseFreqText(d.rx, '.'));
        channel.tx = ParseFreqText(d.tx, '.');
        channel.rxTone = *ParseToneText(d.rxTone, locale);
        channel.txTone = *ParseToneText(d.txTone, locale);
        channel.power = d.low ? Power::Low : Power::High;
        channel.busyLock = d.carrier ? BusyLockout::Carrier : BusyLockout::Off;
        channel.bandwidth = d.narrow ? Bandwidth::Narrow : Bandwidth::Wide;
        channel.scan = d.scan;
        StoreChannel(image, n++, channel);
    }
    image.at(128, 0) = 2;  // English voice prompts
    image.at(128, 2) = 3;
    return image;
}

bool Save(QWidget* widget, const QString& path) {
    QApplication::processEvents();
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The main window in each language.
bool SaveMainWindow(frmMain& window, const QString& out) {
    bool ok = true;
    for (const auto& [flag, name] : {std::pair{1, "main-window-zh.png"}, std::pair{0, "main-window-en.png"}}) {
        window.findChild<QAction*>(flag == 1 ? "mnuLan_CHS" : "mnuLan_Eng")->trigger();
        ok &= Save(&window, out + "/" + name);
    }
    return ok;
}

// The clone window halfway through a read from the paced virtual radio, whose terminal's path
// goes to pty.
bool SaveCloneWindow(frmMain& window, QtPrompts& prompts, const QString& out, const QString& sim,
                     QString& pty) {
    bool ok = true;
    QTemporaryDir radioFolder;
    const QString radioImage = radioFolder.filePath("radio.tw");
    WriteFileAtomically(radioImage.toStdString(), BuildDataFile(window.document().image()));
    QProcess radio;
    radio.start(sim, {"--image", radioImage});
    radio.waitForReadyRead(10000);
    pty = QString::fromLocal8Bit(radio.readLine()).trimmed();
    {
        QSettings settings = ProgramSettings();
        StorePortMapping(settings, 5, pty.toStdString());
    }
    {
        CloneRequest request;
        request.image = window.document().image();
        request.band = window.document().band();
        request.locale = window.prefs().locale();
        frmClone clone(std::move(request), 5, prompts, {}, &window);
        clone.show();
        clone.findChild<QPushButton*>("cmdOK")->click();
        auto* bar = clone.findChild<QProgressBar*>("prgPercent");
        for (int i = 0; i < 200 && bar->value() < 14; ++i) Wait(25);
        ok &= Save(&clone, out + "/clone-window.png");
        clone.reject();
    }
    radio.terminate();
    radio.waitForFinished(5000);
    return ok;
}

// The port dialog with a few ports, the virtual radio's among them.
bool SavePortDialog(frmMain& window, QtPrompts& prompts, const QString& out, const QString& pty) {
    std::vector<SerialPortEntry> ports{{1, "COM1", "/dev/ttyS0", ""},
                                       {33, "COM33", "/dev/ttyUSB0", "FT232R USB UART"},
                                       {5, "COM5", pty.toStdString(), ""}};
    window.prefs().PortNumber = 5;
    frmComPort dialog(window.prefs(), prompts, ports, &window);
    dialog.show();
    return Save(&dialog, out + "/port-dialog.png");
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;  // screenshots never touch the user's settings
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velquor-screenshots OUTDIR RADIO_SIM\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString sim = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    QtPrompts prompts;
    frmMain window(&prompts);
    const MemoryImage demo = DemoImage();
    window.document().replace(demo, BandOfLoadedImage(demo), ImageDocument::Start::Saved);
    window.show();
    bool ok = SaveMainWindow(window, out);
    QString pty;
    ok &= SaveCloneWindow(window, prompts, out, sim, pty);
    ok &= SavePortDialog(window, prompts, out, pty);
    return ok ? 0 : 1;
}
