// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frm_clone.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <chrono>
#include <thread>

#include "link/clone_run.h"
#include "link/link_clock.h"
#include "link/mod_comm.h"
#include "link/serial_link_port.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"

namespace velquor {

namespace {
// The port the run uses: the device behind COM<PortNumber>.
class NoDevicePort : public LinkPort {
public:
    explicit NoDevicePort(int number) : number_(number) {}
    PortOpenResult open() override {
        return {false, QString("COM%1: no serial device has this name on this computer; "
                               "choose the port under Communication Port")
                           .arg(number_)};
    }
    bool isOpen() const override { return false; }
    void close() override {}
    void send(std::span<const std::uint8_t>) override {}
    std::size_t read(std::span<std::uint8_t>) override { return 0; }
    void discardInput() override {}
    void discardOutput() override {}
    QString deviceName() const override { return QString("COM%1").arg(number_); }

private:
    int number_;
};

std::unique_ptr<LinkPort> PortFor(int number) {
    const std::string device = DevicePathOf(number, ListSerialPorts());
    if (device.empty()) return std::make_unique<NoDevicePort>(number);
    return std::make_unique<SerialLinkPort>(QString::fromStdString(device));
}
}  // namespace

frmClone::frmClone(CloneRequest request, int portNumber, UserPrompts& prompts,
                   std::function<void(const CloneResult&)> onImageRead, QWidget* parent)
    : QDialog(parent), prompts_(prompts), onImageRead_(std::move(onImageRead)) {
    setObjectName("frmClone");
    // A fixed dialog without a control box: the user leaves it through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips(5580), Twips(1635));

    buildProgressControls();
    buildPasswordArea();
    createRun(std::move(request), portNumber);
    connect(cmdOK_, &QPushButton::clicked, this, &frmClone::startRun);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmClone::reject);

    SetupCloneWindow();
    if (parent) move(parent->geometry().center() - rect().center());
}

// The progress text and bar, and the OK and Cancel buttons.
void frmClone::buildProgressControls() {
    lblPercent_ = new QLabel(this);
    lblPercent_->setObjectName("lblPercent");
    lblPercent_->setFont(NamedFont("Arial", 9));
    lblPercent_->setGeometry(TwipsRect(1470, 165, 2625, 315));
    prgPercent_ = new QProgressBar(this);
    prgPercent_->setObjectName("prgPercent");
    prgPercent_->setGeometry(TwipsRect(120, 525, 5310, 375));
    prgPercent_->setTextVisible(false);
    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setGeometry(TwipsRect(1395, 1125, 1095, 375));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setGeometry(TwipsRect(3315, 1125, 1095, 375));
}

// The password area of a factory build; the user's tool never shows it.
void frmClone::buildPasswordArea() {
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("Label1_%1").arg(i));
        label->hide();
    }
    auto digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), this);
    text2_ = new QLineEdit(this);
    text2_->setObjectName("Text2");
    text3_ = new QLineEdit(this);
    text3_->setObjectName("Text3");
    for (QLineEdit* box : {text2_, text3_}) {
        box->setValidator(digits);
        box->setMaxLength(6);
        box->hide();
    }
    check1_ = new QCheckBox(this);
    check1_->setObjectName("Check1");
    check1_->hide();
    text3_->setEnabled(false);
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) {
        text3_->setEnabled(on);
        if (!on) text3_->clear();
    });
}

// The clone run on the port of the given number, its progress shown in this window.
void frmClone::createRun(CloneRequest request, int portNumber) {
    clock_ = std::make_unique<QtLinkClock>();
    port_ = PortFor(portNumber);
    run_ = std::make_unique<CloneRun>(std::move(request), *port_, *clock_, prompts_);
    connect(run_.get(), &CloneRun::progressChanged, this,
            [this](int value, int maximum, const QString& text) {
                prgPercent_->setMaximum(maximum);
                prgPercent_->setValue(value);
                lblPercent_->setText(text);
            });
    // The end of a run is noted at once and handled on the next turn of the event loop: the
    // backup, the message, the main window's refresh and the close then come after the run's
    // own last step instead of inside it, and neither holds the loop for long.
    connect(run_.get(), &CloneRun::finished, this, [this](bool imageRead) {
        endPending_ = imageRead;
        QMetaObject::invokeMethod(this, &frmClone::reportEnd, Qt::QueuedConnection);
    });
}

frmClone::~frmClone() {
    if (run_) run_->close();
}

void frmClone::SetupCloneWindow() {
    const CloneCaptions captions = run_->captions();
    lblPercent_->hide();
    cmdCancel_->setText(Q(captions.cancelButton));
    findChild<QLabel*>("Label1_0")->setText(Q(captions.passwordLabel));
    findChild<QLabel*>("Label1_1")->setText(Q(captions.newPasswordLabel));
    setWindowTitle(Q(captions.window));
    cmdOK_->setText(Q(captions.okButton));
    prgPercent_->setMaximum(run_->progressMaximum());
    prgPercent_->setValue(0);
    lblPercent_->setText(Q(run_->progressText()));
}

void frmClone::startRun() {
    lblPercent_->show();
    cmdOK_->setEnabled(false);
    if (!run_->start()) cmdOK_->setEnabled(true);  // the user has been told why
}

void frmClone::reportEnd() {
    if (!endPending_) return;  // reported already, on a click that came first
    const bool imageRead = *endPending_;
    endPending_.reset();
    runFinished(imageRead);
}

void frmClone::runFinished(bool imageRead) {
    const CloneResult result = run_->result();
    // The image as it came from the radio is kept before anything else can happen to it.
    if (imageRead && result.image) keepBackup(*result.image);
    // The completion report stands beside the full bar before the window refreshes and closes.
    if (result.message) prompts_.ask(*result.message);
    if (imageRead && result.image && onImageRead_) onImageRead_(result);
    accept();
}

void frmClone::keepBackup(const MemoryImage& image) {
    QPromise<ReadBackupResult> promise;
    // The watcher lives with the main window, which outlives this one; gone with it, nothing
    // is reported.
    auto* watcher = new QFutureWatcher<ReadBackupResult>(
        parent() ? parent() : static_cast<QObject*>(QCoreApplication::instance()));
    connect(watcher, &QFutureWatcher<ReadBackupResult>::finished, watcher,
            [watcher, done = onBackupKept] {
                if (done && watcher->future().resultCount() > 0) done(watcher->future().result());
                watcher->deleteLater();
            });
    watcher->setFuture(promise.future());
    std::thread([promise = std::move(promise), folder = ReadBackupsFolder(), image,
                 when = std::chrono::system_clock::now()]() mutable {
        promise.start();
        promise.addResult(KeepReadBackup(folder, image, when));
        promise.finish();
    }).detach();
}

// cmdCancel, Escape, and any close of the window (QDialog's close event rejects a shown dialog).
void frmClone::reject() {
    // A run that has just ended is reported as it ended, whatever was clicked after it.
    if (endPending_) {
        reportEnd();
        return;
    }
    run_->close();
    QDialog::reject();
}

}  // namespace velquor
