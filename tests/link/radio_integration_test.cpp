// SPDX-License-Identifier: GPL-3.0-or-later
// The clone run and velquor-cli against the virtual radio on a pseudo-terminal, unpaced: whole
// reads and writes byte for byte, and every fault the radio can inject, with what the user is told
// and what the image (the program's and the radio's) holds afterwards. Each test starts its own
// radio; nothing waits a fixed time for it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <deque>
#include <regex>

#include "files/data_file.h"
#include "files/file_io.h"
#include "files/read_backups.h"
#include "image/program_state.h"
#include "link/clone_run.h"
#include "link/serial_link_port.h"
#include "tests/support/cli_process.h"
#include "tests/support/virtual_radio_process.h"

namespace velquor {
namespace {

constexpr int kGenerousMs = 60'000;

MemoryImage PatternImage(std::array<std::uint8_t, 4> band) {
    MemoryImage m = FreshImage();
    for (int r = 0; r < 132; ++r)
        for (int c = 0; c < 16; ++c) m.at(r, c) = static_cast<std::uint8_t>((r * 16 + c) * 13 + r);
    for (int c = 0; c < 4; ++c) m.at(rows::ModelInfo, model_info::BandLimits + c) = band[c];
    return m;
}

bool RowsEqual(const MemoryImage& a, const MemoryImage& b, int first, int last) {
    for (int r = first; r <= last; ++r)
        if (!std::ranges::equal(a.row(r), b.row(r))) return false;
    return true;
}

void SaveImage(const QString& path, const MemoryImage& image) {
    ASSERT_TRUE(testing::SaveImageFile(path, image));
}

MemoryImage LoadImage(const QString& path) {
    const LoadedDataFile loaded = LoadDataFile(path.toStdString());
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    return loaded.image;
}

// The virtual radio in a process of its own, with its files in the test's folder.
struct Radio : testing::VirtualRadioProcess {
    Radio(const QTemporaryDir& dir, const QStringList& extra, const MemoryImage* memory = nullptr)
        : VirtualRadioProcess(QStringLiteral(VELQUOR_RADIO_SIM), dir.path(), extra, memory) {}
};

// Answers from a script (Cancel when it runs dry) and a look at the moment of each question.
class Prompts : public UserPrompts {
public:
    std::deque<Answer> answers;
    std::vector<Message> asked;
    std::function<void(const Message&)> whileOpen;

    Answer ask(const Message& m) override {
        asked.push_back(m);
        if (whileOpen) whileOpen(m);
        if (m.buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override { return {}; }

    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& m : asked) t.push_back(m.text);
        return t;
    }
};

struct Result {
    CloneOutcome outcome = CloneOutcome::NotEnded;
    bool started = false;
    bool imageRead = false;
    int resends = 0;
    int strays = 0;
    MemoryImage image;  // the caller's image after the run: the read image once a read completed
    BandState band;     // the band a completed read found
};

Result Clone(const CloneRequest& request, const QString& device, Prompts& prompts) {
    SerialLinkPort port(device);
    QtLinkClock clock;
    CloneRun run(request, port, clock, prompts);
    Result result;
    QEventLoop loop;
    QObject::connect(
        &run, &CloneRun::finished, &loop,
        [&](bool read) {
            result.imageRead = read;
            // As the window does: the report the run ends with is shown once it has finished.
            if (const auto message = run.result().message) prompts.ask(*message);
            loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(kGenerousMs, &loop, &QEventLoop::quit);
    result.started = run.start();
    if (result.started) loop.exec();
    result.outcome = run.outcome();
    result.resends = run.runState().TimeoutRetries;
    result.strays = run.runState().StrayReplies;
    const CloneResult ended = run.result();
    result.image = ended.image ? *ended.image : request.image;
    result.band = ended.band;
    return result;
}

constexpr std::array<std::uint8_t, 4> kBand136To174{0x13, 0x60, 0x17, 0x40};

class RadioLink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        request.image = FreshImage();
        request.locale = {Language::English, '.'};
        before = request.image;
    }
    QTemporaryDir dir;
    CloneRequest request;
    MemoryImage before;
    Prompts prompts;
};

// Whole runs ------------------------------------------------------------------------------------

TEST_F(RadioLink, ReadTakesRows0To131ByteForByte) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {}, &memory);
    request.direction = CloneDirection::Read;
    const Result r = Clone(request, radio.pty(), prompts);

    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_TRUE(r.imageRead);
    EXPECT_EQ(r.resends, 0);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Reading completed!"});
    EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
    EXPECT_TRUE(RowsEqual(r.image, before, 132, 511));
    EXPECT_EQ(r.band.ConfirmedBandIndex, 1);
    EXPECT_EQ(radio.stopAndLoad(), memory);  // a read changes nothing in the radio
    EXPECT_EQ(radio.counter("reads"), 33);
    EXPECT_EQ(radio.counter("ends"), 1);
}

TEST_F(RadioLink, WriteSendsRows0To129ByteForByte) {
    const MemoryImage radioMemory = PatternImage({0x40, 0x00, 0x48, 0x00});
    Radio radio(dir, {}, &radioMemory);
    for (int r = 0; r <= 129; ++r)
        for (int c = 0; c < 16; ++c)
            request.image.at(r, c) = static_cast<std::uint8_t>(r ^ (c * 17));
    request.direction = CloneDirection::Write;
    const Result r = Clone(request, radio.pty(), prompts);

    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_FALSE(r.imageRead);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Writing completed!"});
    const MemoryImage after = radio.stopAndLoad();
    EXPECT_TRUE(RowsEqual(after, r.image, 0, 129));  // the scan list too
    EXPECT_TRUE(RowsEqual(after, radioMemory, 130, 511));
    EXPECT_EQ(radio.counter("writes"), 130);
    EXPECT_EQ(radio.counter("ends"), 1);
}

// Faults the run gets over ----------------------------------------------------------------------

struct Survivable {
    const char* name;
    int direction;
    QStringList faults;
    int resends;  // automatic resends the fault costs
    friend void PrintTo(const Survivable& c, std::ostream* os) { *os << c.name; }
};

class SurvivableFault : public RadioLink, public ::testing::WithParamInterface<Survivable> {};

TEST_P(SurvivableFault, TheRunCompletesByteForByte) {
    const auto& c = GetParam();
    const MemoryImage memory = PatternImage({0x40, 0x00, 0x48, 0x00});
    Radio radio(dir, c.faults, &memory);
    if (c.direction == 1)
        for (int r = 0; r <= 129; ++r) request.image.at(r, 3) = static_cast<std::uint8_t>(r);
    request.direction = c.direction == 1 ? CloneDirection::Write : CloneDirection::Read;
    const Result r = Clone(request, radio.pty(), prompts);

    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    // At least what the fault costs; a machine that stalls for 300 ms may add one (the unit tests
    // pin the exact counts on fake time).
    EXPECT_GE(r.resends, c.resends);
    EXPECT_EQ(prompts.asked.size(), 1u);  // only the completion
    const MemoryImage after = radio.stopAndLoad();
    if (c.direction == 0)
        EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
    else
        EXPECT_TRUE(RowsEqual(after, r.image, 0, 129));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SurvivableFault,
    ::testing::Values(Survivable{"ReadSilentRequest", 0, {"--silent", "10"}, 1},
                      Survivable{"ReadJunkForABlock", 0, {"--junk", "12"}, 1},
                      Survivable{"ReadAckWithAnExtraByte", 0, {"--reply", "3:0606"}, 1},
                      // The halves of a block come 100 ms apart: within the reply timer.
                      Survivable{"ReadSplitBlock", 0, {"--split", "4:100"}, 0},
                      Survivable{"WriteSilentWFrame", 1, {"--silent", "50"}, 1},
                      Survivable{"WriteJunkForAnAck", 1, {"--junk", "70"}, 1},
                      Survivable{"WriteSplitIdentify", 1, {"--split", "2:50"}, 0},
                      Survivable{"WriteSevenSilences", 1, {"--silent", "20:7"}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioLink, StrayAnswersToTheProgrammingCommandAreLetPass) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {"--stray", "5", "--stray-gap", "20"}, &memory);
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_GE(r.strays, 1);  // stray bytes that come close together count as one answer
    EXPECT_LE(r.strays, 5);
    EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
}

// Faults that need the user -----------------------------------------------------------------------

TEST_F(RadioLink, EightMissingAnswersAskAndCancelLeavesTheImageAlone) {
    Radio radio(dir, {"--silent", "20:8"});
    const Result r = Clone(request, radio.pty(), prompts);  // Cancel
    EXPECT_EQ(r.outcome, CloneOutcome::ConnectionCancelled);
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                        "The radio did not answer. Nothing was read."}));
    EXPECT_EQ(r.image, before);
    EXPECT_EQ(radio.counter("ends"), 1);  // the radio was told to leave programming mode
}

TEST_F(RadioLink, RetryAfterEightMissingAnswersStartsOverAndCompletes) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {"--silent", "20:8"}, &memory);
    prompts.answers = {Answer::Retry};
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                                         "Reading completed!"}));
    EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(RadioLink, ARadioThatHangsUpEndsWithTheConnectionQuestionAndNoBusyLoop) {
    Radio radio(dir, {"--hang-up-at", "30"});
    double cpuWhileAsking = -1;
    prompts.whileOpen = [&](const Message& m) {
        if (m.buttons != Buttons::RetryCancel) return;
        // The user takes a moment over the box while the event loop turns, as under a modal box.
        const double start = CpuSeconds();
        QEventLoop wait;
        QTimer::singleShot(500, &wait, &QEventLoop::quit);
        wait.exec();
        cpuWhileAsking = CpuSeconds() - start;
    };
    const Result r = Clone(request, radio.pty(), prompts);  // Cancel
    EXPECT_EQ(r.outcome, CloneOutcome::ConnectionCancelled);
    ASSERT_EQ(prompts.texts().size(), 2u);  // the question, then why the run failed
    EXPECT_EQ(prompts.texts()[0], "Check Connection. Retry or Cancel?");
    EXPECT_GE(cpuWhileAsking, 0);
    EXPECT_LT(cpuWhileAsking, 0.25);  // a dead line that kept signalling would burn the whole 0.5 s
    EXPECT_EQ(r.image, before);
}

TEST_F(RadioLink, APortThatIsGoneIsReportedWithItsPath) {
    Radio radio(dir, {});
    radio.counter("frames");  // the radio has exited: its terminal is gone
    const Result gone = Clone(request, radio.pty(), prompts);
    EXPECT_FALSE(gone.started);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "Error");
    EXPECT_NE(prompts.asked[0].text.find(radio.pty().toStdString()), std::string::npos);
}

TEST_F(RadioLink, RetryAfterAHangUpInTheMiddleReportsTheLostPort) {
    Radio radio(dir, {"--hang-up-at", "12"});
    prompts.answers = {Answer::Retry};
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::PortFailed);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, "Check Connection. Retry or Cancel?");
    EXPECT_EQ(prompts.asked[1].title, "Error");  // the platform's text for the vanished device
    EXPECT_EQ(r.image, before);
}

TEST_F(RadioLink, AWriteToARadioOfAnotherBandIsRefused) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {}, &memory);
    request.direction = CloneDirection::Write;  // our band: 400 to 480
    prompts.answers = {Answer::Ok};
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::ModelMismatch);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Model type is wrong."});
    EXPECT_EQ(radio.stopAndLoad(), memory);
    EXPECT_EQ(radio.counter("writes"), 0);
    EXPECT_EQ(radio.counter("ends"), 0);
}

TEST_F(RadioLink, AWriteToARadioWithOneLimitInCommonGoesAhead) {
    Radio radio(dir, {"--band", "400-520"});
    request.direction = CloneDirection::Write;
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_EQ(radio.counter("writes"), 130);
}

TEST_F(RadioLink, APortInUseIsReported) {
    Radio radio(dir, {});
    SerialLinkPort holder(radio.pty());
    ASSERT_TRUE(holder.open().ok);
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_FALSE(r.started);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "Error");
    EXPECT_NE(prompts.asked[0].text.find("Another program"), std::string::npos)
        << prompts.asked[0].text;
}

// The command line ------------------------------------------------------------------------------

using testing::CliEnvironment;
using testing::CliRun;

QStringList Backups() {
    return testing::CliBackups();
}

CliRun Cli(const QStringList& args, const QProcessEnvironment& env = CliEnvironment(),
           const QString& program = QStringLiteral(VELQUOR_CLI)) {
    return testing::RunCli(program, args, env);
}

TEST_F(RadioLink, CliReadWritesTheFileAndTracesTheFrames) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {}, &memory);
    const QString out = dir.filePath("read.tw");
    const QStringList backupsBefore = Backups();
    const CliRun r = Cli({"read", "--port", radio.pty(), "-o", out, "--trace"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Reading completed!\n");
    EXPECT_NE(r.err.find("-> 50 52 4F 47 4B 33 37"), std::string::npos);
    EXPECT_NE(r.err.find("-> 52 08 00 40"), std::string::npos);
    EXPECT_NE(r.err.find("<- 06"), std::string::npos);
    const MemoryImage got = LoadImage(out);
    EXPECT_TRUE(RowsEqual(got, memory, 0, 131));
    EXPECT_TRUE(RowsEqual(got, before, 132, 511));

    // The same image is kept as a backup, and the path is told.
    const QStringList backups = Backups();
    ASSERT_EQ(backups.size(), backupsBefore.size() + 1);
    QString kept;
    for (const QString& b : backups)
        if (!backupsBefore.contains(b)) kept = b;
    EXPECT_NE(r.err.find("backup: " + kept.toStdString()), std::string::npos) << r.err;
    EXPECT_EQ(LoadImage(kept), got);
}

TEST_F(RadioLink, CliWriteSendsTheFile) {
    const MemoryImage file = PatternImage({0x40, 0x00, 0x52, 0x00});
    SaveImage(dir.filePath("in.tw"), file);
    Radio radio(dir, {});
    const CliRun r = Cli({"write", "--port", radio.pty(), dir.filePath("in.tw")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Writing completed!\n");
    EXPECT_TRUE(RowsEqual(radio.stopAndLoad(), file, 0, 129));
}

// A reader that goes away while a write runs (`| head`) stops the printing, never the run: the
// radio gets the whole file and the exit status is the radio's. Either stream may be the one cut
// short.
TEST_F(RadioLink, CliWriteFinishesWhenItsOutputIsClosed) {
    const MemoryImage file = PatternImage({0x40, 0x00, 0x52, 0x00});
    SaveImage(dir.filePath("in.tw"), file);
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        // The frames' trace fills the pipe long after head has gone.
        {"trace on stderr", R"("$0" write --port "$1" "$2" --trace 2>&1 | head -c 64 >/dev/null
                             exit "${PIPESTATUS[0]}")"},
        // The completion line goes to a pipe whose reader is long gone.
        {"completion on stdout", R"("$0" write --port "$1" "$2" | true
                                   exit "${PIPESTATUS[0]}")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Radio radio(dir, {});
        const CliRun r =
            Cli({"-c", c.script, QStringLiteral(VELQUOR_CLI), radio.pty(), dir.filePath("in.tw")},
                CliEnvironment(), "bash");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(radio.counter("writes"), 130);
        EXPECT_EQ(radio.counter("ends"), 1);
        EXPECT_TRUE(RowsEqual(radio.stopAndLoad(), file, 0, 129));
    }
}

// A write that fails says the radio may hold part of the file only after the radio acknowledged
// a W frame; before that it says nothing of the sort.
TEST_F(RadioLink, CliWriteFailureSaysPartOfTheFileOnlyAfterAnAcknowledgedRow) {
    const MemoryImage file = PatternImage({0x40, 0x00, 0x52, 0x00});
    SaveImage(dir.filePath("in.tw"), file);
    const struct {
        const char* silent;  // frames the radio does not hear
        bool part;
    } cases[] = {{"1:100", false}, {"4:100", false}, {"40:200", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silent);
        Radio radio(dir, {"--silent", c.silent});
        const CliRun r = Cli({"write", "--port", radio.pty(), dir.filePath("in.tw"), "--no"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE((r.out + r.err).find("The radio did not answer."), std::string::npos) << r.err;
        EXPECT_EQ((r.out + r.err).find("may hold part of the file") != std::string::npos, c.part)
            << r.out << r.err;
    }
}

TEST_F(RadioLink, CliFailuresExitNonZeroWithAReasonAndNoFile) {
    const QString out = dir.filePath("never.tw");
    const QStringList backupsBefore = Backups();
    {
        Radio silent(dir, {"--silent", "1:100"});
        const CliRun r = Cli({"read", "--port", silent.pty(), "-o", out, "--no"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Check Connection. Retry or Cancel?"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("The radio did not answer. Nothing was read."), std::string::npos)
            << r.err;
        // --yes retries a few times, then gives up all the same.
        const CliRun yes = Cli({"read", "--port", silent.pty(), "-o", out, "--yes"});
        EXPECT_EQ(yes.status, 1);
    }
    EXPECT_FALSE(QFile::exists(out));

    const CliRun missing = Cli({"read", "--port", "/dev/velquor-no-such-port", "-o", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/dev/velquor-no-such-port"), std::string::npos) << missing.err;
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(Backups(), backupsBefore);  // a failed read keeps nothing

    SaveImage(dir.filePath("in.tw"), PatternImage({0x40, 0x00, 0x48, 0x00}));
    Radio otherBand(dir, {"--band", "136-174"});
    const CliRun refused =
        Cli({"write", "--port", otherBand.pty(), dir.filePath("in.tw"), "--yes", "--lang", "zh"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("机型类型错误。"), std::string::npos) << refused.err;
    EXPECT_EQ(otherBand.counter("writes"), 0);
}

TEST_F(RadioLink, CliFindsTheRadioByItsComName) {
    // The radio stores COM7 -> its terminal in a settings folder of this test alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.start(QStringLiteral(VELQUOR_RADIO_SIM), {"--no-pace", "--com", "7", "--exit-after-end"});
    while (!sim.canReadLine() && sim.waitForReadyRead(kGenerousMs)) {
    }
    ASSERT_TRUE(sim.canReadLine());

    const CliRun r = Cli({"read", "--port", "COM7", "-o", dir.filePath("com7.tw")}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(sim.waitForFinished(kGenerousMs));  // it saw the "E"
    EXPECT_EQ(sim.exitCode(), 0);
}

// Verify and several radios ---------------------------------------------------------------------

// A virtual radio with a folder of its own, so several can run side by side.
struct NamedRadio {
    NamedRadio(const QTemporaryDir& dir, const QString& name, const QStringList& extra,
               const MemoryImage* memory = nullptr)
        : folder((QDir(dir.path()).mkpath(name), dir.filePath(name))),
          process(QStringLiteral(VELQUOR_RADIO_SIM), folder, extra, memory) {}
    QString folder;
    testing::VirtualRadioProcess process;
};

TEST_F(RadioLink, CliVerifyTellsSameDifferentAndTrouble) {
    const MemoryImage file = PatternImage({0x40, 0x00, 0x52, 0x00});
    SaveImage(dir.filePath("in.tw"), file);
    Radio radio(dir, {});
    const CliRun written = Cli({"write", "--verify", "--port", radio.pty(), dir.filePath("in.tw")});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "Writing completed!\nThe radio holds the file.\n");

    const QStringList backupsBefore = Backups();
    const CliRun same = Cli({"verify", "--port", radio.pty(), dir.filePath("in.tw")});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "The radio holds the file.\n");
    EXPECT_EQ(Backups().size(), backupsBefore.size() + 1);  // a verify is a read: kept too

    // Channel 1 changed in the file, and a byte beyond the rows a write carries: only the
    // channel counts.
    MemoryImage changed = file;
    changed.at(0, 0) ^= 0x01;
    changed.at(200, 3) ^= 0xFF;
    SaveImage(dir.filePath("changed.tw"), changed);
    const CliRun different = Cli({"verify", "--port", radio.pty(), dir.filePath("changed.tw")});
    EXPECT_EQ(different.status, 1) << different.err;
    EXPECT_NE(different.out.find("channel 1"), std::string::npos) << different.out;
    EXPECT_EQ(different.out.find("row 200"), std::string::npos) << different.out;
    EXPECT_EQ(radio.counter("writes"), 130);  // verifying wrote nothing more

    Radio silent(dir, {"--silent", "1:100"});
    const CliRun trouble = Cli({"verify", "--port", silent.pty(), dir.filePath("in.tw")});
    EXPECT_EQ(trouble.status, 2);
    EXPECT_NE(trouble.err.find("Nothing was read."), std::string::npos) << trouble.err;
    const CliRun noFile = Cli({"verify", "--port", silent.pty(), dir.filePath("missing.tw")});
    EXPECT_EQ(noFile.status, 2);
}

// A radio that acknowledges a row without keeping it (here the W frame of row 5, the radio's
// ninth frame): the write completes, the check after it finds channel 6 missing and exits 1.
TEST_F(RadioLink, CliWriteVerifyFindsARowTheRadioDidNotKeep) {
    MemoryImage file = PatternImage({0x40, 0x00, 0x52, 0x00});
    SaveImage(dir.filePath("in.tw"), file);
    Radio forgetful(dir, {"--reply", "9:06"});
    const CliRun r = Cli({"write", "--verify", "--port", forgetful.pty(), dir.filePath("in.tw")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out.rfind("Writing completed!\nchannel 6", 0), 0u) << r.out;
    EXPECT_EQ(forgetful.counter("writes"), 129);
}

// A backups folder that cannot be made costs the backup, not the read: the file is written, the
// exit status is 0 and stderr says why no backup was kept.
TEST_F(RadioLink, CliReadWithoutABackupsFolderStillSucceedsAndSaysSo) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {}, &memory);
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcessEnvironment env = CliEnvironment();
    env.insert("XDG_DATA_HOME", blocker.fileName());  // a file where the data folder should be
    const QString out = dir.filePath("read.tw");
    const CliRun r = Cli({"read", "--port", radio.pty(), "-o", out}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Reading completed!\n");
    EXPECT_NE(r.err.find("no backup kept: " + blocker.fileName().toStdString()), std::string::npos)
        << r.err;
    EXPECT_TRUE(RowsEqual(LoadImage(out), memory, 0, 131));
}

TEST_F(RadioLink, CliRunsSeveralRadiosAtOnceAndOneFailureFailsTheWhole) {
    const MemoryImage file = PatternImage({0x40, 0x00, 0x52, 0x00});
    SaveImage(dir.filePath("in.tw"), file);
    NamedRadio a(dir, "a", {}), b(dir, "b", {"--silent", "1:100"}), c(dir, "c", {});
    const QStringList ports{a.process.pty(), b.process.pty(), c.process.pty()};

    // No --yes or --no: with several radios the question is answered Cancel, never waited on.
    const CliRun written = Cli({"write", "--port", ports[0], "--port", ports[1], "--port", ports[2],
                                dir.filePath("in.tw")});
    EXPECT_EQ(written.status, 1) << written.err;
    for (int i : {0, 2})
        EXPECT_NE(written.out.find(ports[i].toStdString() + ": ok\n  Writing completed! (130 rows"),
                  std::string::npos)
            << written.out;
    EXPECT_NE(
        written.out.find(ports[1].toStdString() + ": FAILED\n  failed: The radio did not answer"),
        std::string::npos)
        << written.out;
    EXPECT_NE(written.err.find("(--no)"), std::string::npos) << written.err;

    // Read all three into a folder: one file and one backup per radio that answered.
    const QString folder = dir.filePath("out");
    QDir().mkpath(folder);
    const QStringList backupsBefore = Backups();
    const CliRun read = Cli(
        {"read", "--port", ports[0], "--port", ports[1], "--port", ports[2], "-o", folder, "--no"});
    EXPECT_EQ(read.status, 1) << read.err;
    const auto label = [&](int i) {
        return QString::fromStdString(BackupPortLabel(ports[i].toStdString()));
    };
    const auto fileOf = [&](int i) { return QDir(folder).filePath("radio-" + label(i) + ".tw"); };
    for (int i : {0, 2}) {
        ASSERT_TRUE(QFile::exists(fileOf(i))) << fileOf(i).toStdString();
        EXPECT_TRUE(RowsEqual(LoadImage(fileOf(i)), file, 0, 129));
    }
    EXPECT_FALSE(QFile::exists(fileOf(1)));
    const QStringList backups = Backups();
    EXPECT_EQ(backups.size(), backupsBefore.size() + 2);
    for (const QString& kept : backups) {
        if (backupsBefore.contains(kept)) continue;
        EXPECT_TRUE(kept.endsWith("-" + label(0) + ".tw") || kept.endsWith("-" + label(2) + ".tw"))
            << kept.toStdString();
    }

    // Two ports that would land in the same file are refused before any radio is read.
    const CliRun clash = Cli({"read", "--port", ports[0], "--port", ports[0], "-o", folder});
    EXPECT_EQ(clash.status, 1);
    EXPECT_NE(clash.err.find("two ports"), std::string::npos) << clash.err;
    EXPECT_EQ(a.process.counter("reads"), 33);
    EXPECT_EQ(c.process.counter("writes"), 130);
}

// On a terminal the progress of several radios is one block of lines, one per radio, redrawn in
// place: a radio that ends early leaves its line standing instead of the others drawing the block
// again below it.
TEST_F(RadioLink, CliOnATerminalDrawsTheProgressBlockOnce) {
    NamedRadio quick(dir, "quick", {}), slow(dir, "slow", {"--silent", "20:3"});
    const QString folder = dir.filePath("out");
    QDir().mkpath(folder);
    const QString command = QStringLiteral(VELQUOR_CLI) + " read --port " + quick.process.pty() +
                            " --port " + slow.process.pty() + " -o " + folder;
    // script(1) runs the command on a pseudo-terminal of its own, as a user's terminal would.
    const CliRun r = Cli({"-qec", command, "/dev/null"}, CliEnvironment(), "script");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::regex freshLine("\x1b\\[K\r?\n");
    const auto drawn = std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), freshLine),
                                     std::sregex_iterator());
    EXPECT_EQ(drawn, 2) << r.out;  // each radio's line drawn anew once, then only in place
}

// Ctrl+C while radios run: the radio that finished keeps its file and backup, the one still
// going stops with nothing kept, and the summary tells which is which; the status is a shell's
// for an interrupted program.
// Ctrl+C, TERM (a service stopped), HUP (a closed terminal) and QUIT (Ctrl+\) all stop the runs
// where they are, as Cancel does, and still summarize every radio; the status tells which signal
// it was.
TEST_F(RadioLink, CliInterruptedStillSummarizesEveryRadio) {
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}, {SIGQUIT, 131}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        NamedRadio quick(dir, "quick", {}), slow(dir, "slow", {"--silent", "10:6"});
        const QString quickLabel =
            QString::fromStdString(BackupPortLabel(quick.process.pty().toStdString()));
        const QString slowLabel =
            QString::fromStdString(BackupPortLabel(slow.process.pty().toStdString()));
        const QString folder = dir.filePath("out-" + QString::number(c.signal));
        QDir().mkpath(folder);
        const QStringList backupsBefore = Backups();

        QProcess cli;
        cli.setProcessEnvironment(CliEnvironment());
        cli.start(QStringLiteral(VELQUOR_CLI), {"read", "--port", quick.process.pty(), "--port",
                                                slow.process.pty(), "-o", folder});
        cli.closeWriteChannel();
        ASSERT_TRUE(cli.waitForStarted(kGenerousMs));
        // The quick radio's file is written while the slow one waits out its silence.
        const QString quickFile = folder + "/radio-" + quickLabel + ".tw";
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(quickFile) && waited.elapsed() < kGenerousMs &&
               cli.state() == QProcess::Running)
            cli.waitForFinished(5);
        ASSERT_TRUE(QFile::exists(quickFile));
        ASSERT_EQ(cli.state(), QProcess::Running);
        ASSERT_EQ(::kill(static_cast<pid_t>(cli.processId()), c.signal), 0);
        ASSERT_TRUE(cli.waitForFinished(kGenerousMs));

        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), c.status);
        const std::string out = cli.readAllStandardOutput().toStdString();
        EXPECT_NE(out.find(quick.process.pty().toStdString() + ": ok\n"), std::string::npos) << out;
        EXPECT_NE(out.find(slow.process.pty().toStdString() +
                           ": FAILED\n  failed: interrupted: nothing was kept from this radio\n"),
                  std::string::npos)
            << out;
        EXPECT_FALSE(QFile::exists(folder + "/radio-" + slowLabel + ".tw"));
        const QStringList kept = Backups();
        ASSERT_EQ(kept.size(), backupsBefore.size() + 1) << out;
        EXPECT_EQ(kept.filter(quickLabel).size(), backupsBefore.filter(quickLabel).size() + 1)
            << out;
    }
}

// One radio named twice, by the same text or by a link and its terminal, would get two runs at
// once on one line; every radio verb refuses that before any radio hears a frame.
TEST_F(RadioLink, CliRefusesOnePortGivenTwiceBeforeAnyRadioIsTouched) {
    const MemoryImage file = PatternImage({0x40, 0x00, 0x52, 0x00});
    SaveImage(dir.filePath("in.tw"), file);
    const QString folder = dir.filePath("out");
    QDir().mkpath(folder);
    Radio radio(dir, {});
    const QString link = dir.filePath("radio-link");
    ASSERT_TRUE(QFile::link(radio.pty(), link));

    struct Case {
        const char* what;
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {"write, the same text",
         {"write", "--port", radio.pty(), "--port", radio.pty(), dir.filePath("in.tw")},
         1},
        {"write, a link and its terminal",
         {"write", "--port", link, "--port", radio.pty(), dir.filePath("in.tw")},
         1},
        {"read, a link and its terminal",
         {"read", "--port", link, "--port", radio.pty(), "-o", folder},
         1},
        {"verify, a link and its terminal",
         {"verify", "--port", radio.pty(), "--port", link, dir.filePath("in.tw")},
         2},
        {"write --verify, the same text",
         {"write", "--verify", "--port", link, "--port", link, dir.filePath("in.tw")},
         2},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("same port"), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.what;
    }
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(radio.counter("frames"), 0);
}

}  // namespace
}  // namespace velquor

int main(int argc, char** argv) {
    // The program's settings (port names) of this run stay in a folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
