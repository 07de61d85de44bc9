// SPDX-License-Identifier: GPL-3.0-or-later
// Where `velquor-cli read` puts what it read, against the virtual radio: a data file on standard
// output is the whole file and nothing else, and an output that cannot be written is refused
// before any radio hears a frame, for one radio and for every radio of several.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "files/data_file.h"
#include "files/read_backups.h"
#include "image/program_state.h"
#include "tests/support/cli_process.h"
#include "tests/support/virtual_radio_process.h"

namespace velquor {
namespace {

using testing::CliRun;

MemoryImage Memory() {
    MemoryImage m = FreshImage();
    for (int r = 0; r < 128; ++r) m.at(r, 0) = static_cast<std::uint8_t>(r * 7);
    return m;
}

bool SameRows(const MemoryImage& a, const MemoryImage& b) {
    for (int r = 0; r < 132; ++r)
        for (int c = 0; c < 16; ++c)
            if (a.at(r, c) != b.at(r, c)) return false;
    return true;
}

CliRun Cli(const QStringList& args) {
    return testing::RunCli(QStringLiteral(VELQUOR_CLI), args);
}

// velquor-cli run by bash, for the redirections a user writes.
CliRun Shell(const QString& script, const QStringList& args) {
    return testing::RunCli("bash", QStringList{"-c", script, QStringLiteral(VELQUOR_CLI)} + args);
}

class CliReadOutputs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    testing::VirtualRadioProcess radio(const QString& name, const MemoryImage* memory = nullptr) {
        QDir(dir.path()).mkpath(name);
        return testing::VirtualRadioProcess(QStringLiteral(VELQUOR_RADIO_SIM), dir.filePath(name),
                                            {}, memory);
    }
    QTemporaryDir dir;
};

// Every name of standard output gets the data file alone, whole and valid; the words go to stderr.
TEST_F(CliReadOutputs, StandardOutputGetsTheDataFileAndNothingElse) {
    const MemoryImage memory = Memory();
    for (const char* output : {"-", "/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
        SCOPED_TRACE(output);
        auto sim = radio("radio", &memory);
        const CliRun r = Cli({"read", "--port", sim.pty(), "-o", output});
        EXPECT_EQ(r.status, 0) << r.err;
        const ParsedDataFile parsed =
            ParseDataFile({reinterpret_cast<const std::uint8_t*>(r.out.data()), r.out.size()});
        EXPECT_EQ(parsed.error, OpenError::None) << r.out.size() << " bytes on stdout";
        EXPECT_TRUE(SameRows(parsed.image, memory));
        EXPECT_NE(r.err.find("Reading completed!"), std::string::npos) << r.err;
    }
    // A path that is the very file standard output was opened on: the file is the data file.
    auto sim = radio("radio", &memory);
    const QString log = dir.filePath("log.tw");
    const CliRun r = Shell(R"("$0" read --port "$1" -o "$2" >> "$2")", {sim.pty(), log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Reading completed!"), std::string::npos) << r.err;
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const ParsedDataFile parsed =
        ParseDataFile({reinterpret_cast<const std::uint8_t*>(bytes.data()),
                       static_cast<std::size_t>(bytes.size())});
    EXPECT_EQ(parsed.error, OpenError::None);
    EXPECT_TRUE(SameRows(parsed.image, memory));
}

// Refused before the read with the output's reason and exit status 2, for one radio and for each
// radio of several; no radio hears a frame and nothing is written.
TEST_F(CliReadOutputs, AnOutputThatCannotBeWrittenIsRefusedBeforeAnyRadioIsRead) {
    const QString folder = dir.filePath("out");
    QDir().mkpath(folder);
    const QString locked = dir.filePath("locked.tw");
    QFile(locked).open(QIODevice::WriteOnly);
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    QDir().mkpath(dir.filePath("folder.tw"));

    auto a = radio("a"), b = radio("b");
    const QString bFile =
        folder + "/radio-" + QString::fromStdString(BackupPortLabel(b.pty().toStdString())) + ".tw";
    const struct {
        const char* what;
        QStringList ports;
        QString output;
        QString prepare;    // a file of radio b's in the folder: "dir" or "locked"
        const char* named;  // what the message names
    } cases[] = {
        {"write-protected", {a.pty()}, locked, {}, "write-protected"},
        {"missing folder", {a.pty()}, dir.filePath("missing/x.tw"), {}, "missing/x.tw"},
        {"a folder", {a.pty()}, dir.filePath("folder.tw"), {}, "folder.tw"},
        {"no file can be made", {a.pty()}, "/proc/velquor-read.tw", {}, "/proc/velquor-read.tw"},
        {"a device", {a.pty()}, "/dev/null", {}, "/dev/null"},
        {"several, a missing folder", {a.pty(), b.pty()}, dir.filePath("none"), {}, "none"},
        {"several, one file write-protected",
         {a.pty(), b.pty()},
         folder,
         "locked",
         "write-protected"},
        {"several, one file a folder", {a.pty(), b.pty()}, folder, "dir", "Is a directory"},
        {"several, a folder that takes no file", {a.pty(), b.pty()}, "/proc", {}, "/proc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(bFile).removeRecursively();
        QFile::setPermissions(bFile, QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        QFile::remove(bFile);
        if (c.prepare == "dir") QDir().mkpath(bFile);
        if (c.prepare == "locked") {
            QFile(bFile).open(QIODevice::WriteOnly);
            QFile::setPermissions(bFile, QFileDevice::ReadOwner);
        }
        QStringList args{"read"};
        for (const QString& port : c.ports) args << "--port" << port;
        const CliRun r = Cli(args << "-o" << c.output);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Standard output closed: nowhere for the data file to go.
    const CliRun closed = Shell(R"("$0" read --port "$1" -o - >&-)", {a.pty()});
    EXPECT_EQ(closed.status, 2) << closed.err;
    EXPECT_NE(closed.err.find("standard output"), std::string::npos) << closed.err;
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(a.counter("frames"), 0);
    EXPECT_EQ(b.counter("frames"), 0);
}

// The virtual radio reads its numbers as velquor-cli does: 010 is frame 10, never octal 8, and
// 0x10 is no number.
TEST(VirtualRadioOptions, NumbersAreDecimalDigits) {
    QProcess refused;
    refused.start(QStringLiteral(VELQUOR_RADIO_SIM), {"--no-pace", "--com", "0x10"});
    ASSERT_TRUE(refused.waitForFinished(10'000));  // a number it took would keep it running
    EXPECT_NE(refused.exitCode(), 0);
    EXPECT_TRUE(refused.readAllStandardError().contains("\"0x10\" is not a number"));

    QTemporaryDir dir;
    QProcess sim;
    sim.start(QStringLiteral(VELQUOR_RADIO_SIM), {"--no-pace", "--hang-up-at", "010"});
    while (!sim.canReadLine() && sim.waitForReadyRead(testing::kCliWaitMs)) {
    }
    const QString pty = QString::fromLocal8Bit(sim.readLine()).trimmed();
    Cli({"read", "--port", pty, "-o", dir.filePath("x.tw"), "--no"});
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(testing::kCliWaitMs));
    const QByteArray log = sim.readAllStandardError();
    EXPECT_TRUE(log.contains("hanging up at frame 10\n")) << log.toStdString();
}

}  // namespace
}  // namespace velquor
