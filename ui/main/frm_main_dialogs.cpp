// SPDX-License-Identifier: GPL-3.0-or-later
// The modal windows the main window opens: tuning, embedded messages (both reached only through
// hidden menu items), and the radio windows.

#include "document/window_texts.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "image/catalogue.h"
#include "image/channel_csv.h"
#include "image/radio_model.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "ui/main/channel_grid.h"
#include "ui/main/csv_import_progress.h"
#include "ui/main/frm_about.h"
#include "ui/main/frm_clone.h"
#include "ui/main/frm_com_port.h"
#include "ui/main/frm_main.h"
#include "ui/message/frm_emb.h"
#include "ui/tuning/frm_adv.h"

namespace velquor {

// The two hidden windows edit a copy of the document; what they changed comes back as one edit,
// so it can be undone like any other and no window writes the image behind the history.
void frmMain::openTuning() {
    TransferFocus();
    ImageCopy copy = doc_.copy(prefs_.locale());
    frmAdv tuning(copy, *prompts_, this);
    tuning.exec();
    doc_.takeBack(copy, Word::TuningStep);
}

void frmMain::openEmbeddedMessages() {
    TransferFocus();
    ImageCopy copy = doc_.copy(prefs_.locale());
    FrmEmb messages(copy, this);
    messages.exec();  // the window stores rows 48..51 into the copy on every way of closing
    doc_.takeBack(copy, Word::EmbeddedMessage);
}

void frmMain::openCloneWindow(CloneDirection direction) {
    CloneRequest request{direction, doc_.image(), doc_.band(), prefs_.locale()};
    frmClone clone(
        std::move(request), prefs_.PortNumber, *prompts_,
        // The image is the radio's now, a new starting point that belongs to no file.
        [this](const CloneResult& result) { doc_.loadRead(*result.image); }, this);
    clone.onBackupKept = [this](const ReadBackupResult& backup) { showBackupPath(backup); };
    clone.exec();
}

void frmMain::openPortDialog() {
    frmComPort dialog(prefs_, *prompts_, ListSerialPorts(), this);
    dialog.exec();
    setStatusPort();  // also after a cancel: opening may have fallen back to port 1
}

void frmMain::readFromRadio() {
    TransferFocus();
    openCloneWindow(CloneDirection::Read);  // the rows a read does not fetch stay as they are
}

void frmMain::writeToRadio() {
    TransferFocus();
    // The channel count and the write marker go into the image as the radio gets them: a change
    // to save, but no step of the history.
    doc_.markWrite();
    openCloneWindow(CloneDirection::Write);
}

void frmMain::openAbout() {
    frmAbout about(prefs_.language(), this);
    about.exec();
}

// Channel lists as CSV files ------------------------------------------------------------------

namespace {
constexpr const char* kCsvFilter = "CSV Files (*.csv)|*.csv";

// A heading with the messages below it, one a line, all in the window's language; a long list
// ends with how many more there are, so the box stays readable.
std::string Listed(Word heading, const std::vector<ChannelCsvMessage>& messages, Language lang) {
    std::string text(Text(heading, lang));
    for (const std::string& line : ChannelCsvMessageTexts(messages, lang)) text += "\n" + line;
    return text;
}
}  // namespace

void frmMain::importChannelsCsv() {
    FileDialogRequest request;
    request.filter = kCsvFilter;
    request.mustExist = true;
    const auto chosen = prompts_->chooseOpenFile(request);
    if (!chosen) return;
    const Language lang = prefs_.language();
    const FileReadResult file = ReadWholeFile(*chosen, MaxChannelCsvSize, prefs_.language());
    if (file.status == FileReadResult::Status::Failed ||
        file.status == FileReadResult::Status::TooLarge) {
        const std::string error = file.status == FileReadResult::Status::TooLarge
                                      ? ChannelCsvTooLargeText(*chosen, lang)
                                      : file.error;
        prompts_->ask({error, std::string(ProductName), Buttons::Ok, Icon::Warning, Answer::Ok});
        return;
    }
    std::string text(file.bytes.begin(), file.bytes.end());
    // The file is either the whole channel list (channels it does not name are emptied) or a few
    // channels to change. Settings, tuning and messages stay either way; the step can be undone.
    const Answer answer = prompts_->ask(CsvImportQuestion(lang));
    if (answer != Answer::Yes && answer != Answer::No) return;
    const bool merge = answer == Answer::No;
    const ChannelCsvImport imported = ImportChannelsCsvShowingProgress(
        this, Q(Text(Word::CsvReading, lang)), std::move(text), doc_.image(), doc_.band(), merge);
    if (!imported.image) {
        prompts_->ask({Listed(Word::CsvImportRefused, imported.refusals, lang),
                       std::string(ProductName), Buttons::Ok, Icon::Warning, Answer::Ok});
        return;
    }
    if (doc_.importCsv(imported).status == EditStatus::Locked) return;
    // What the import did beyond taking the file as written: the channels it emptied, and every
    // value it entered otherwise.
    std::string report;
    if (imported.emptied > 0)
        report = Fill(Word::CsvChannelsEmptied, lang, std::to_string(imported.emptied));
    if (imported.cleared > 0)
        report += (report.empty() ? "" : "\n") +
                  Fill(Word::CsvChannelsCleared, lang, std::to_string(imported.cleared));
    if (!imported.adjustments.empty())
        report += (report.empty() ? "" : "\n") +
                  Listed(Word::CsvImportAdjusted, imported.adjustments, lang);
    if (!report.empty())
        prompts_->ask(
            {report, std::string(ProductName), Buttons::Ok, Icon::Information, Answer::Ok});
}

void frmMain::exportChannelsCsv() {
    FileDialogRequest request;
    request.filter = kCsvFilter;
    request.defaultSuffix = "csv";
    request.confirmOverwrite = true;
    const auto chosen = prompts_->chooseSaveFile(request);
    if (!chosen) return;
    const ChannelCsvExport exported = ExportChannelsCsv(doc_.image());
    const FileWriteResult written = WriteFileAtomically(
        *chosen,
        std::span(reinterpret_cast<const std::uint8_t*>(exported.csv.data()), exported.csv.size()));
    if (!written.ok) {
        prompts_->ask(
            {written.error, std::string(ProductName), Buttons::Ok, Icon::Warning, Answer::Ok});
        return;
    }
    if (!exported.warnings.empty())
        prompts_->ask({Listed(Word::CsvExportWarnings, exported.warnings, prefs_.language()),
                       std::string(ProductName), Buttons::Ok, Icon::Information, Answer::Ok});
}

}  // namespace velquor
