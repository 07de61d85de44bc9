// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/csv_verbs.h"

#include <iostream>
#include <span>
#include <string_view>
#include <utility>

#include "cli/report.h"
#include "document/image_document.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "image/catalogue.h"
#include "image/channel_csv.h"

namespace velquor::cli {

namespace {
// The command line speaks English, in the words scripts may already look for.
constexpr Language kLanguage = Language::English;

// A view of the same memory and not a copy, so the text must outlive the span; in RunExportCsv the
// exported CSV lives until the write has returned.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

int RunExportCsv(const std::string& input, const std::string& output) {
    const auto image = LoadImage(input);
    if (!image) return 1;
    const ChannelCsvExport exported = ExportChannelsCsv(*image);
    // Warnings go to stderr and do not stop the export, so a CSV sent to standard output is not
    // mixed with them.
    for (const auto& warning : exported.warnings)
        std::cerr << PathText(input) << ": " << ChannelCsvMessageText(warning, kLanguage) << '\n';
    const std::filesystem::path inputs[] = {input};
    const FileWriteResult written = WriteFileAtomically(output, BytesOf(exported.csv), inputs);
    return written.ok ? 0 : FailOutput(written.error);
}

int RunImportCsv(const std::string& csv, const std::string& base, const std::string& output,
                 bool merge, bool strict) {
    // A CSV file that cannot be read or is over the size limit ends the run here, before base is
    // opened.
    const FileReadResult file = ReadWholeFile(csv, MaxChannelCsvSize);
    if (file.status == FileReadResult::Status::Failed) return Fail(file.error);
    if (file.status == FileReadResult::Status::TooLarge)
        return Fail(ChannelCsvTooLargeText(PathText(csv), kLanguage));
    const auto image = LoadImage(base);
    if (!image) return 1;

    // The same operation as the window's Import CSV, on a document opened from base.
    ImageDocument document;
    // Base has to be in the document before the import, because the data file written below is
    // built from this document.
    document.loadFile(*image, base);
    // The text points into file.bytes, so the file's bytes must stay in place until the import is
    // done.
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()),
                                file.bytes.size());
    const CsvImportOutcome outcome = document.importCsv(text, merge, strict);
    const ChannelCsvImport& imported = outcome.import;
    if (outcome.status == EditStatus::Refused) {
        // The refused lines come first and the summary last. When strict is set and the first
        // refusal is of an adjustment kind, a line between them names strict as the cause.
        ReportCsvMessages(csv, imported.refusals, "velquor-cli: ");
        if (strict && !imported.refusals.empty() && IsAdjustment(imported.refusals.front().kind))
            Fail(PathText(csv) + ": " + std::string(Text(Word::CsvStrictRefused, kLanguage)));
        return Fail(PathText(csv) + ": nothing imported, " + PathText(output) + " not written");
    }
    // Told before the write, so the adjusted values are reported even when the output then fails.
    ReportCsvMessages(csv, imported.adjustments, "");
    const std::filesystem::path inputs[] = {csv, base};
    const FileWriteResult written =
        WriteFileAtomically(output, BuildDataFile(document.image()), inputs);
    if (!written.ok) return FailOutput(written.error);
    // How many channels in use the import emptied, said only when it emptied any.
    const std::pair<Word, int> counts[] = {{Word::CsvChannelsEmptied, imported.emptied},
                                           {Word::CsvChannelsCleared, imported.cleared}};
    // Reached only after a successful write. With 3 channels emptied and 0 cleared, one line is
    // printed.
    for (const auto& [word, count] : counts)
        if (count > 0)
            std::cerr << PathText(csv) << ": " << Fill(word, kLanguage, std::to_string(count))
                      << '\n';
    return 0;
}

}  // namespace velquor::cli
