// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// velquor-cli run as a user runs it, in a process of its own: its exit status and what it printed
// on each stream. Its backups go to a data folder of the tests' own.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

namespace velquor::testing {

inline constexpr int kCliWaitMs = 60'000;

struct CliRun {
    int status = -1;  // -1: killed by a signal or never ended
    std::string out, err;
};

// The data folder every run of these tests keeps its backups in.
inline const QTemporaryDir& CliDataHome() {
    static const QTemporaryDir home;
    return home;
}

inline QProcessEnvironment CliEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", CliDataHome().path());
    return env;
}

// The backups the command line has kept so far.
inline QStringList CliBackups() {
    const QDir folder(CliDataHome().path() + "/Velquor/Velquor/backups");
    QStringList paths;
    for (const QString& name : folder.entryList({"*.tw"}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

// Runs program (velquor-cli, or a shell around it) with args and nothing on its input.
inline CliRun RunCli(const QString& program, const QStringList& args,
                     const QProcessEnvironment& env = CliEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.closeWriteChannel();
    CliRun r;
    if (!p.waitForFinished(kCliWaitMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

}  // namespace velquor::testing
