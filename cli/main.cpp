// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-cli: the programmer's command line companion. It works on data files without the
// window and talks to the radio (or the virtual radio) from a terminal.

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <string>

#include "cli/csv_verbs.h"
#include "cli/decimal_option.h"
#include "cli/diff_verb.h"
#include "cli/file_verbs.h"
#include "cli/plan_verbs.h"
#include "files/file_io.h"
#include "image/texts.h"
#ifdef VELQUOR_RADIO_VERBS
#include "cli/radio_verbs.h"
#endif

namespace {
// --lang en|zh on a verb. The names are checked as text and only then made a Language: a check
// against a map to the enum would print the enum's raw bytes in the help and the refusal.
void AddLanguageOption(CLI::App* verb, velquor::Language& language) {
    // The transform runs before the function and rewrites the name to the listed spelling, so "ZH"
    // arrives as "zh" and one exact comparison is enough. The language is held by reference and
    // must live until parsing is over.
    verb->add_option_function<std::string>(
            "--lang",
            [&language](const std::string& name) {
                language = name == "zh" ? velquor::Language::Chinese : velquor::Language::English;
            },
            "language of the texts: en or zh")
        ->transform(CLI::IsMember({"en", "zh"}, CLI::ignore_case))
        ->option_text("en|zh");
}
// What the verbs' arguments fill in, and the exit status the verb that ran leaves.
struct Arguments {
    // Shared by all verbs, which is possible because exactly one runs per call. What a field means
    // depends on the verb: input is the CSV file for import-csv, and other is the second file of
    // diff but the plan's name for plan.
    std::string input, output, other, base;
    bool merge = false, strict = false;
    // Counted from 1 as the user types it, and handed to RunPlan that way; the default must agree
    // with the help text of --at.
    int at = 1;
    // False means A4, so leaving out --paper gives the default its help text states.
    bool letter = false;
    velquor::Language language = velquor::Language::English;
#ifdef VELQUOR_RADIO_VERBS
    // The radio verbs fill this instead of the fields above, including a language of its own:
    // --lang on read, write or verify does not touch the language member of Arguments.
    velquor::cli::RadioVerbOptions radio;
#endif
    // Set by the callback of the verb that ran and returned by main after parsing.
    int status = 0;
};

// Each verb binds its arguments to fields of a and leaves its work to a callback, which runs
// during parsing once those fields are filled. Options and callbacks keep references to a, so it
// must outlive the parse.
void AddFileVerbs(CLI::App& app, Arguments& a) {
    using namespace velquor;
    auto* newVerb = app.add_subcommand("new", "Write the data file a fresh start holds");
    newVerb->add_option("OUT.tw", a.output, "data file to write")->required();
    newVerb->callback([&a] { a.status = cli::RunNew(a.output); });

    auto* unpack = app.add_subcommand("unpack", "Extract the 8192 image bytes of a data file");
    unpack->add_option("FILE.tw", a.input, "data file to read")->required();
    unpack->add_option("OUT.bin", a.output, "image file to write")->required();
    unpack->callback([&a] { a.status = cli::RunUnpack(a.input, a.output); });

    auto* pack = app.add_subcommand("pack", "Store an 8192-byte image as a data file");
    pack->add_option("IN.bin", a.input, "image file to read")->required();
    pack->add_option("OUT.tw", a.output, "data file to write")->required();
    pack->callback([&a] { a.status = cli::RunPack(a.input, a.output); });

    auto* show = app.add_subcommand("show", "Print the band, the used channels and the settings");
    show->add_option("FILE.tw", a.input, "data file to read")->required();
    AddLanguageOption(show, a.language);
    show->callback([&a] { a.status = cli::RunShow(a.input, a.language); });

    // The order of the two files matters: the first goes to input as the state before, the second
    // to other as the state after.
    auto* diff = app.add_subcommand(
        "diff", "Tell what differs between two data files (exit 0 same, 1 different, 2 trouble)");
    diff->add_option("A.tw", a.input, "data file before")->required();
    diff->add_option("B.tw", a.other, "data file after")->required();
    diff->callback([&a] { a.status = cli::RunDiff(a.input, a.other); });
}

void AddCsvVerbs(CLI::App& app, Arguments& a) {
    using namespace velquor;
    auto* exportCsv = app.add_subcommand("export-csv", "Write the used channels as a CSV file");
    exportCsv->add_option("FILE.tw", a.input, "data file to read")->required();
    exportCsv->add_option("OUT.csv", a.output, "CSV file to write, - for standard output")
        ->required();
    exportCsv->callback([&a] { a.status = cli::RunExportCsv(a.input, a.output); });

    auto* importCsv = app.add_subcommand(
        "import-csv", "Write a data file with the channels of a CSV file and the rest of BASE.tw");
    importCsv->add_option("IN.csv", a.input, "CSV file to read")->required();
    importCsv->add_option("BASE.tw", a.base, "data file for settings, tuning and messages")
        ->required();
    importCsv->add_option("OUT.tw", a.output, "data file to write")->required();
    importCsv->add_flag("--merge", a.merge,
                        "change only the listed channels (default: empty the rest)");
    importCsv->add_flag("--strict", a.strict,
                        "refuse the import when any value would not be taken exactly as written");
    // The first three arguments are all strings, so the compiler would not notice a swap: they go
    // CSV, base, output, the same order as on the command line.
    importCsv->callback(
        [&a] { a.status = cli::RunImportCsv(a.input, a.base, a.output, a.merge, a.strict); });
}

void AddPlanAndCardVerbs(CLI::App& app, Arguments& a) {
    using namespace velquor;
    auto* plans = app.add_subcommand(
        "plans", "List the channel plans with their channel count and the band each needs");
    plans->callback([&a] { a.status = cli::RunPlans(); });

    auto* plan = app.add_subcommand(
        "plan", "Write BASE.tw with a channel plan placed from channel N on (see plans)");
    plan->add_option("NAME", a.other, "the plan's name as plans lists it (any case)")->required();
    plan->add_option("BASE.tw", a.base, "data file the plan is placed into")->required();
    plan->add_option("OUT.tw", a.output, "data file to write")->required();
    // The transform runs before the range check, so both the check and the conversion see plain
    // decimal: "010" becomes "10" and means channel 10, not octal 8. "000" becomes "0", which the
    // range then refuses.
    plan->add_option("--at", a.at, "the channel the plan's first channel goes to (default 1)")
        ->transform(cli::DecimalNumber())
        ->check(CLI::Range(1, 128))
        ->option_text("N");
    // The name travels in other and is passed first, ahead of base and output.
    plan->callback([&a] { a.status = cli::RunPlan(a.other, a.base, a.output, a.at); });

#ifdef VELQUOR_PRINT_VERB
    auto* print = app.add_subcommand(
        "print",
        "Write the channel card of a data file as PDF: the used channels, model, band, "
        "file, date and function settings");
    print->add_option("FILE.tw", a.input, "data file to read")->required();
    print->add_option("OUT.pdf", a.output, "PDF file to write, - for standard output")->required();
    AddLanguageOption(print, a.language);
    // As with --lang, the transform has already turned "Letter" into "letter" when the function
    // compares it.
    print
        ->add_option_function<std::string>(
            "--paper", [&a](const std::string& paper) { a.letter = paper == "letter"; },
            "paper size: a4 (default) or letter")
        ->transform(CLI::IsMember({"a4", "letter"}, CLI::ignore_case))
        ->option_text("a4|letter");
    print->callback([&a] { a.status = cli::RunPrint(a.input, a.output, a.language, a.letter); });
#endif
}

#ifdef VELQUOR_RADIO_VERBS
void AddRadioOptions(CLI::App* verb, velquor::cli::RadioVerbOptions& radio) {
    using velquor::cli::RadioVerbOptions;
    // One value per --port. Since ports takes several values, the option would otherwise go on
    // collecting, and in "--port COM3 IN.tw" it would take the data file's name as a second port.
    verb->add_option("--port", radio.ports,
                     "serial device path or COMn; give it again for each further radio, all "
                     "run at once")
        ->required()
        ->allow_extra_args(false);
    verb->add_flag("--trace", radio.trace, "print every frame sent and received in hex");
    // With neither --yes nor --no, answers keeps the default it has in RadioVerbOptions.
    auto* yes = verb->add_flag_callback(
        "--yes", [&radio] { radio.answers = RadioVerbOptions::Answers::Yes; },
        "answer Retry or OK to every question");
    auto* no = verb->add_flag_callback(
        "--no", [&radio] { radio.answers = RadioVerbOptions::Answers::No; },
        "answer Cancel to every question (with several ports, the default)");
    // Giving both is an argument error, so the run ends with status 2 before a radio is opened.
    yes->excludes(no);
    AddLanguageOption(verb, radio.language);
}

void AddRadioVerbs(CLI::App& app, Arguments& a) {
    using namespace velquor;
    auto* read = app.add_subcommand(
        "read",
        "Read radios into data files; with several --port, one file per radio in the folder -o, "
        "named radio-PORT.tw after the port (/dev/ttyUSB0 -> radio-ttyUSB0.tw, "
        "/dev/pts/3 -> radio-pts-3.tw). Every completed read is also kept in the backups folder");
    AddRadioOptions(read, a.radio);
    // The same field is a file or a folder depending on how many ports were given. It is also what
    // write sends and what verify compares with, so its direction depends on the verb.
    read->add_option("-o,--output", a.radio.file,
                     "data file to write; with several ports, the folder for the files")
        ->required();
    read->callback([&a] { a.status = cli::RunRead(a.radio); });

    auto* write = app.add_subcommand(
        "write", "Write a data file to radios; with several --port, to all at once");
    AddRadioOptions(write, a.radio);
    write->add_option("IN.tw", a.radio.file, "data file to send")->required();
    // Changes what the exit status means: 1 can then also say that the radio's contents differ,
    // and 2 that there was trouble, as the text for --help states.
    write->add_flag("--verify", a.radio.verify,
                    "read each radio back and compare, exit status as verify's");
    write->callback([&a] { a.status = cli::RunWrite(a.radio); });

    auto* verify = app.add_subcommand(
        "verify",
        "Read radios and compare the rows a write carries with a data file (exit 0 same, 1 "
        "different, 2 trouble)");
    AddRadioOptions(verify, a.radio);
    verify->add_option("FILE.tw", a.radio.file, "data file to compare with")->required();
    verify->callback([&a] { a.status = cli::RunVerify(a.radio); });
}
#endif
// What --help ends with, and so the manual page: the exit statuses every verb shares.
constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0      done; diff, verify and write --verify: the same\n"
    "  1      an input could not be used, a value or a plan was refused, a radio failed; "
    "diff, verify and write --verify: different\n"
    "  2      the output could not be written: refused before anything was written (a folder, a "
    "write-protected file, a missing folder, one of the inputs) or failed while written (a "
    "full disk, a closed pipe); the arguments were wrong (an unknown option, a number not in "
    "decimal digits); diff, verify and write --verify: trouble\n"
    "  128+N  a radio run stopped by signal N: 130 INT (Ctrl+C), 143 TERM, 129 HUP, 131 QUIT\n";
}  // namespace

// The order is signals first, then the verbs, then the footer, then the parse. The parse does the
// real work, since the chosen verb's callback runs inside it and leaves its result in
// arguments.status.
int main(int argc, char** argv) {
    using namespace velquor;
    // A reader that goes away (| head) makes a write fail with EPIPE instead of ending the
    // program, so that a file half-written is cleaned up, a radio is never left half-written and
    // the exit status tells what happened.
    std::signal(SIGPIPE, SIG_IGN);
    // Has to come before the parse, because the verbs that write files run inside it.
    RemoveTemporaryFilesOnSignals();
    CLI::App app{"Velquor radio programmer, command line"};
    app.set_version_flag("--version", "velquor-cli " + std::string(VersionText));
    // Exactly one verb per run; a call without any is an argument error and ends with 2.
    app.require_subcommand(1);
    // Must stay in scope until the parse returns, as the options and callbacks registered below
    // refer to it.
    Arguments arguments;
    AddFileVerbs(app, arguments);
    AddCsvVerbs(app, arguments);
    AddPlanAndCardVerbs(app, arguments);
#ifdef VELQUOR_RADIO_VERBS
    AddRadioVerbs(app, arguments);
#endif
    app.footer(kExitStatuses);  // after the verbs, which would otherwise each repeat it

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions too, with exit code 0; app.exit prints
        // their text and returns that 0.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "velquor-cli: " << e.what() << '\n';
        // CLI11 has exit codes of its own for each kind of argument error. They are replaced by
        // the single 2 that the footer promises.
        return 2;
    }
    return arguments.status;
}
