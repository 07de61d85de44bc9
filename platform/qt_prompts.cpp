#include "platform/qt_prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velquor {

namespace {
QMessageBox::StandardButton StandardButtonOf(Answer a) {
    switch (a) {
        case Answer::Ok: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
        case Answer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(Buttons b) {
    switch (b) {
        case Buttons::Ok: return QMessageBox::Ok;
        case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(Icon i) {
    switch (i) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Closing the box with the title bar or Escape counts as its Cancel button where it has one.
Answer AnswerOf(int button, Buttons buttons) {
    switch (button) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}
}  // namespace

QString QtFileFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    return text.section('|', 0, 0);
}

Answer QtPrompts::ask(const Message& message) {
    QMessageBox box(IconOf(message.icon), QString::fromStdString(message.title),
                    QString::fromStdString(message.text), ButtonsOf(message.buttons), parent_);
    box.setDefaultButton(StandardButtonOf(message.defaultButton));
    if (message.buttons != Buttons::Ok) box.setEscapeButton(QMessageBox::Cancel);
    return AnswerOf(box.exec(), message.buttons);
}

std::optional<std::string> QtPrompts::chooseOpenFile(const FileDialogRequest& request) {
    const QString path = QFileDialog::getOpenFileName(parent_, QString(), QString::fromStdString(request.fileName),
                                                      QtFileFilter(request.filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtPrompts::chooseSaveFile(const FileDialogRequest& request) {
    QFileDialog::Options options;
    if (!request.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
    const QString path = QFileDialog::getSaveFileName(parent_, QString(), QString::fromStdString(request.fileName),
                                                      QtFileFilter(request.filter), nullptr, options);
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace velquor
