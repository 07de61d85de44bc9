// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window driven through its real widgets, found by object name, with real key and mouse
// events. Questions and file dialogs are answered by script.

#include <sys/stat.h>

#include <QAbstractFileIconProvider>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "files/data_file.h"
#include "files/data_file_io.h"
#include "files/file_io.h"
#include "files/read_backups.h"
#include "image/channel.h"
#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "link/clone_run.h"
#include "link/mod_comm.h"
#include "platform/qt_prompts.h"
#include "platform/settings_store.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/virtual_radio_process.h"
#include "ui/main/captions.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frm_clone.h"
#include "ui/main/frm_com_port.h"
#include "ui/main/frm_main.h"
#include "ui/main/function_panel.h"

using namespace velquor;
using velquor::testing::ScriptedPrompts;

class MainWindowFixture {
protected:
    QTemporaryDir files_;
    ScriptedPrompts prompts_;
    std::unique_ptr<frmMain> w_;

    // A window as a fresh start shows it, in the stored language ("" = nothing stored).
    void start(const QString& storedLanguage = "0") {
        w_.reset();
        prompts_ = ScriptedPrompts{};
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Velquor", "Velquor").clear();
        if (!storedLanguage.isNull()) SettingsStore::WriteValue("language", storedLanguage);
        w_ = std::make_unique<frmMain>(&prompts_);
        w_->show();
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    void finish() {
        // Leave without questions: nothing modified any more.
        w_->TransferFocus();
        markUnmodified();
        prompts_.answers.clear();
        w_->close();
        w_.reset();
    }

    QTableView* grid() { return w_->channels().grid(); }
    // Cells and rows by the channel number the grid prints (1..128).
    QString cell(int r, int c) { return w_->channels().cellText(r - 1, c); }
    QLineEdit* txt() { return w_->findChild<QLineEdit*>("TxtChannel"); }
    QComboBox* tone() { return w_->findChild<QComboBox*>("CboChannel_0"); }
    QComboBox* list() { return w_->findChild<QComboBox*>("CboChannel_1"); }
    QComboBox* combo2(int i) { return w_->findChild<QComboBox*>(QString("Combo2_%1").arg(i)); }
    QAction* act(const char* name) { return w_->findChild<QAction*>(name); }
    QWidget* focus() { return QApplication::focusWidget(); }
    // A cell editor exists only while it is open.
    static bool shown(const QWidget* editor) { return editor && editor->isVisible(); }

    void click(int r, int c) {
        const QRect rect = grid()->visualRect(grid()->model()->index(r - 1, c));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void keys(const QString& text) { QTest::keyClicks(focus(), text); }
    // Characters no key of the test keyboard has (full-width digits), as a keyboard sends them.
    static void typeChars(QWidget* target, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    std::pair<int, int> current() {
        return {grid()->currentIndex().row() + 1, grid()->currentIndex().column()};
    }

    // Channel n of the image holds a used channel with the given receive frequency bytes.
    void storeChannel(int n, std::initializer_list<int> row) {
        int c = 0;
        setBytes([&](MemoryImage& image) {
            for (int b : row) image.at(n, c++) = static_cast<std::uint8_t>(b);
        });
    }
    QString path(const QString& name) { return files_.filePath(name); }

    const MemoryImage& image() { return w_->document().image(); }
    bool modified() { return w_->document().isModified(); }
    // Bytes put into the image as a file would bring them: a new starting point, nothing to save.
    void setBytes(const std::function<void(MemoryImage&)>& change) {
        MemoryImage changed = image();
        change(changed);
        w_->document().replace(changed, BandOfLoadedImage(changed), ImageDocument::Start::Saved);
    }
    // The document as it stands counts as saved.
    void markUnmodified() {
        w_->document().replace(image(), {w_->document().band(), std::nullopt},
                               ImageDocument::Start::Saved);
    }

    // Opens a hidden window through its menu action, lets check() look at it, then presses the
    // button named closer.
    QString openModal(const char* actionName, const char* closer,
                      std::function<void(QDialog*)> check = {}) {
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = dialog->objectName();
            if (check) check(dialog);
            if (auto* button = dialog->findChild<QPushButton*>(closer))
                button->click();
            else
                dialog->reject();
        });
        act(actionName)->trigger();
        return seen;
    }

    // The virtual radio answers on COM200.
    std::unique_ptr<velquor::testing::VirtualRadioProcess> radioOnCom200(
        const MemoryImage& memory, const QStringList& faults = {}) {
        auto radio = std::make_unique<velquor::testing::VirtualRadioProcess>(
            VELQUOR_RADIO_SIM, files_.path(), faults, &memory);
        QSettings settings = ProgramSettings();
        StorePortMapping(settings, 200, radio->pty().toStdString());
        settings.sync();
        w_->prefs().PortNumber = 200;
        return radio;
    }

    // Starts the clone window's run and waits until the window has closed itself.
    void runCloneWindow(const char* command) {
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = dialog->objectName() + "|" + dialog->windowTitle();
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        act(command)->trigger();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY2(seen.startsWith("frmClone|"), qPrintable(seen));
    }

    // Contrast of a text colour on a background, as the usual luminance ratio (1 = invisible).
    static double contrast(const QColor& a, const QColor& b) {
        auto luminance = [](const QColor& c) {
            auto channel = [](double v) {
                v /= 255;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) +
                   0.0722 * channel(c.blue());
        };
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // Rows of the table chosen by their numbers, as a user clicks them.
    void clickNumber(int r, Qt::KeyboardModifiers modifiers = {}) {
        const QRect rect = grid()->visualRect(grid()->model()->index(r - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    MemoryImage channelsOf(const MemoryImage& image) {
        MemoryImage rows;
        for (int r = 0; r <= 129; ++r)
            for (int c = 0; c < 16; ++c) rows.at(r, c) = image.at(r, c);
        return rows;
    }

    void fillChannels(std::initializer_list<int> channels) {
        for (int n : channels) {
            const int mhz = 440 + n;
            storeChannel(n, {0x00, 0x25, mhz % 10 << 4 | 0x00, (mhz / 100) << 4 | (mhz / 10 % 10),
                             0x00, 0x25, mhz % 10 << 4, (mhz / 100) << 4 | (mhz / 10 % 10), 0x9E,
                             0x02, 0x13, 0x28, 0xE7, n % 2 ? 0xDF : 0xEF, 0x11 * n % 256, 0x42});
        }
        markUnmodified();
    }

    void startCase() { QVERIFY(files_.isValid()); }
    void endCase() {
        if (w_) finish();
    }
};

// The settings, runtime and data folders of a test run: temporary, never the user's own.
struct TestFolders {
    QTemporaryDir config, runtime, data;
    TestFolders() {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());  // the backups of reads
    }
};
