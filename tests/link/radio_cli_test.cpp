// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-cli against one virtual radio: reads and writes with their traces, a reader that goes
// away, failures with their reasons and exit statuses, and a radio found by its port's name.

#include <gtest/gtest.h>

#include "tests/link/radio_link_fixture.h"

namespace velquor::testing {
namespace {

// The command line ------------------------------------------------------------------------------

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

}  // namespace
}  // namespace velquor::testing
