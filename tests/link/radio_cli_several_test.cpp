// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-cli's verify, and several virtual radios at once: the progress block on a terminal,
// interruption by signal, and one port named twice.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "tests/link/radio_link_fixture.h"

namespace velquor::testing {
namespace {

// Verify and several radios ---------------------------------------------------------------------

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
}  // namespace velquor::testing
