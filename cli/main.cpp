// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-cli: the programmer's command line companion. It works on data files without the
// window and talks to the radio (or the virtual radio) from a terminal.

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <string>

#include "cli/csv_verbs.h"
#include "cli/diff_verb.h"
#include "cli/file_verbs.h"
#include "files/file_io.h"
#include "image/texts.h"
#ifdef VELQUOR_RADIO_VERBS
#include "cli/radio_verbs.h"
#endif

namespace {
// --lang en|zh on a verb. The names are checked as text and only then made a Language: a check
// against a map to the enum would print the enum's raw bytes in the help and the refusal.
void AddLanguageOption(CLI::App* verb, velquor::Language& language) {
    verb->add_option_function<std::string>(
            "--lang",
            [&language](const std::string& name) {
                language = name == "zh" ? velquor::Language::Chinese : velquor::Language::English;
            },
            "language of the texts: en or zh")
        ->transform(CLI::IsMember({"en", "zh"}, CLI::ignore_case))
        ->option_text("en|zh");
}
}  // namespace

int main(int argc, char** argv) {
    using namespace velquor;
    // A reader that goes away (| head) makes a write fail with EPIPE instead of ending the
    // program, so that a file half-written is cleaned up, a radio is never left half-written and
    // the exit status tells what happened.
    std::signal(SIGPIPE, SIG_IGN);
    RemoveTemporaryFilesOnSignals();
    CLI::App app{"Velquor radio programmer, command line"};
    app.set_version_flag("--version", "velquor-cli " + std::string(VersionText));
    app.require_subcommand(1);
    int status = 0;

    std::string output, input;
    auto* newVerb = app.add_subcommand("new", "Write the data file a fresh start holds");
    newVerb->add_option("OUT.tw", output, "data file to write")->required();
    newVerb->callback([&] { status = cli::RunNew(output); });

    auto* unpack = app.add_subcommand("unpack", "Extract the 8192 image bytes of a data file");
    unpack->add_option("FILE.tw", input, "data file to read")->required();
    unpack->add_option("OUT.bin", output, "image file to write")->required();
    unpack->callback([&] { status = cli::RunUnpack(input, output); });

    auto* pack = app.add_subcommand("pack", "Store an 8192-byte image as a data file");
    pack->add_option("IN.bin", input, "image file to read")->required();
    pack->add_option("OUT.tw", output, "data file to write")->required();
    pack->callback([&] { status = cli::RunPack(input, output); });

    Language language = Language::English;
    auto* show = app.add_subcommand("show", "Print the band, the used channels and the settings");
    show->add_option("FILE.tw", input, "data file to read")->required();
    AddLanguageOption(show, language);
    show->callback([&] { status = cli::RunShow(input, language); });

    std::string other;
    auto* diff = app.add_subcommand(
        "diff", "Tell what differs between two data files (exit 0 same, 1 different, 2 trouble)");
    diff->add_option("A.tw", input, "data file before")->required();
    diff->add_option("B.tw", other, "data file after")->required();
    diff->callback([&] { status = cli::RunDiff(input, other); });

    auto* exportCsv = app.add_subcommand("export-csv", "Write the used channels as a CSV file");
    exportCsv->add_option("FILE.tw", input, "data file to read")->required();
    exportCsv->add_option("OUT.csv", output, "CSV file to write, - for standard output")
        ->required();
    exportCsv->callback([&] { status = cli::RunExportCsv(input, output); });

    std::string base;
    bool merge = false, strict = false;
    auto* importCsv = app.add_subcommand(
        "import-csv", "Write a data file with the channels of a CSV file and the rest of BASE.tw");
    importCsv->add_option("IN.csv", input, "CSV file to read")->required();
    importCsv->add_option("BASE.tw", base, "data file for settings, tuning and messages")
        ->required();
    importCsv->add_option("OUT.tw", output, "data file to write")->required();
    importCsv->add_flag("--merge", merge,
                        "change only the listed channels (default: empty the rest)");
    importCsv->add_flag("--strict", strict,
                        "refuse the import when any value would not be taken exactly as written");
    importCsv->callback([&] { status = cli::RunImportCsv(input, base, output, merge, strict); });

#ifdef VELQUOR_RADIO_VERBS
    cli::RadioVerbOptions radio;
    auto addRadioOptions = [&](CLI::App* verb) {
        verb->add_option("--port", radio.ports,
                         "serial device path or COMn; give it again for each further radio, all "
                         "run at once")
            ->required()
            ->allow_extra_args(false);
        verb->add_flag("--trace", radio.trace, "print every frame sent and received in hex");
        auto* yes = verb->add_flag_callback(
            "--yes", [&] { radio.answers = cli::RadioVerbOptions::Answers::Yes; },
            "answer Retry or OK to every question");
        auto* no = verb->add_flag_callback(
            "--no", [&] { radio.answers = cli::RadioVerbOptions::Answers::No; },
            "answer Cancel to every question (with several ports, the default)");
        yes->excludes(no);
        AddLanguageOption(verb, radio.language);
    };
    auto* read = app.add_subcommand(
        "read",
        "Read radios into data files; with several --port, one file per radio in the folder -o, "
        "named radio-PORT.tw after the port (/dev/ttyUSB0 -> radio-ttyUSB0.tw, "
        "/dev/pts/3 -> radio-pts-3.tw). Every completed read is also kept in the backups folder");
    addRadioOptions(read);
    read->add_option("-o,--output", radio.file,
                     "data file to write; with several ports, the folder for the files")
        ->required();
    read->callback([&] { status = cli::RunRead(radio); });

    auto* write = app.add_subcommand(
        "write", "Write a data file to radios; with several --port, to all at once");
    addRadioOptions(write);
    write->add_option("IN.tw", radio.file, "data file to send")->required();
    write->add_flag("--verify", radio.verify,
                    "read each radio back and compare, exit status as verify's");
    write->callback([&] { status = cli::RunWrite(radio); });

    auto* verify = app.add_subcommand(
        "verify",
        "Read radios and compare the rows a write carries with a data file (exit 0 same, 1 "
        "different, 2 trouble)");
    addRadioOptions(verify);
    verify->add_option("FILE.tw", radio.file, "data file to compare with")->required();
    verify->callback([&] { status = cli::RunVerify(radio); });
#endif

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "velquor-cli: " << e.what() << '\n';
        return 2;
    }
    return status;
}
