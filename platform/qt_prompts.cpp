// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_prompts.h"

#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace velquor {

namespace {
// Turns the program's questions into modal Qt dialogs and their outcome back into its own types.
// For a message box, ask maps the enums to Qt's, relabels Yes and No where told to, makes an
// overlong text fit and maps the pressed button back. The two file choosers set their modes, share
// ConfigureFileDialog for the rest and return nothing on cancel. Each exec runs an event loop of
// its own, so the caller waits while the rest of the program still handles events.
QMessageBox::StandardButton StandardButtonOf(Answer a) {
    switch (a) {
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
        case Answer::Retry:
            return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(Buttons b) {
    switch (b) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(Icon i) {
    switch (i) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Closing the box with the title bar or Escape counts as its Cancel button where it has one.
Answer AnswerOf(int button, Buttons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            // Whatever else exec returns ends up here; a box with just Ok has no Cancel to report,
            // so it answers Ok.
            return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

// A message taller than half the screen would push its buttons off it: its first line stays the
// text and the whole message goes to the box's details, a scrolling pane shown open.
void KeepOnScreen(QMessageBox& box, const QString& text) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const int room = screen->availableGeometry().height() / 2;
    const int width = std::min(screen->availableGeometry().width(), 600);
    // The height of 1 << 24 is merely a bound too large to matter; the text wraps at the width, at
    // most 600 pixels. With 1080 pixels of height available, room is 540: a text measured at 600
    // moves to the details, one at exactly 540 stays.
    const QRect needed =
        QFontMetrics(box.font()).boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, text);
    if (needed.height() <= room) return;
    constexpr int kHeadChars = 200;
    QString head = text.section('\n', 0, 0);
    // The first line may itself be very long, so it is cut to 200 characters plus an ellipsis; the
    // details still hold it whole.
    if (head.size() > kHeadChars) head = head.left(kHeadChars) + QChar(0x2026);
    box.setText(head);
    box.setDetailedText(text);
    // setDetailedText has just added the details button, the one with the action role here, as Ok,
    // Cancel, Yes, No and Retry have other roles. Clicking it opens the pane and does not close
    // the box.
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole) button->click();  // "Show Details"
}
}  // namespace

QString QtFileFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    // A filter without a bar comes back whole.
    return text.section('|', 0, 0);
}

Answer QtPrompts::ask(const Message& message) {
    QMessageBox box(IconOf(message.icon), QString::fromStdString(message.title),
                    QString::fromStdString(message.text), ButtonsOf(message.buttons), parent_);
    // Qt ignores a button the box does not have: a YesNoCancel message that keeps the default
    // Answer::Ok gets no default button from this call.
    box.setDefaultButton(StandardButtonOf(message.defaultButton));
    if (QAbstractButton* yes = box.button(QMessageBox::Yes); yes && !message.yesText.empty())
        yes->setText(QString::fromStdString(message.yesText));
    if (QAbstractButton* no = box.button(QMessageBox::No); no && !message.noText.empty())
        no->setText(QString::fromStdString(message.noText));
    // Every set other than Ok contains Cancel, so the button is there to be named.
    if (message.buttons != Buttons::Ok) box.setEscapeButton(QMessageBox::Cancel);
    KeepOnScreen(box, QString::fromStdString(message.text));
    return AnswerOf(box.exec(), message.buttons);
}

// Icons and type names by what the file system says, never by what a file holds: the toolkit's
// own provider reads a file's first bytes to guess its type, and a read of a special file
// (/proc/kmsg, a device, a FIFO) can wait forever, freezing the dialog and the window with it.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    // Overriding one icon overload hides the other in this class; this forward keeps icon(Drive)
    // and its like callable below.
    QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        // The root is a directory too, so it has to be tested before isDir.
        if (info.isRoot()) return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Folder");
        // isFile holds for regular files and links to them, which leaves devices, FIFOs, sockets
        // and broken links for this line.
        if (!info.isFile()) return QStringLiteral("Special file");
        const QString suffix = info.suffix();
        // suffix() is what follows the last dot: "a.tar.gz" gives "gz File".
        return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
    }
};

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    // The dialog does not take ownership of its icon provider, so one static object, without
    // state, serves every dialog and outlives them all.
    static NameOnlyIconProvider provider;
    dialog.setIconProvider(&provider);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setNameFilter(QtFileFilter(request.filter));
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
}

std::optional<std::string> QtPrompts::chooseOpenFile(const FileDialogRequest& request) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (request.hideReadOnly) dialog.setOption(QFileDialog::ReadOnly, false);
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Both file modes allow a single choice, so the first entry is the only one. toStdString
    // copies it as UTF-8 before the temporary list goes away.
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtPrompts::chooseSaveFile(const FileDialogRequest& request) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless this option is set, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace velquor
