// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone run and velquor-cli against the virtual radio on a pseudo-terminal: the radio in a
// process of its own, scripted answers to the run's questions, one clone run to its end, the
// command line run to its end, and the fixture every test starts from. Each test starts its own
// radio; nothing waits a fixed time for it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/file_io.h"
#include "files/read_backups.h"
#include "image/program_state.h"
#include "link/clone_run.h"
#include "link/serial_link_port.h"
#include "tests/support/cli_process.h"
#include "tests/support/virtual_radio_process.h"

namespace velquor::testing {

inline constexpr int kGenerousMs = 60'000;

inline MemoryImage PatternImage(std::array<std::uint8_t, 4> band) {
    MemoryImage m = FreshImage();
    for (int r = 0; r < 132; ++r)
        for (int c = 0; c < 16; ++c) m.at(r, c) = static_cast<std::uint8_t>((r * 16 + c) * 13 + r);
    for (int c = 0; c < 4; ++c) m.at(rows::ModelInfo, model_info::BandLimits + c) = band[c];
    return m;
}

inline bool RowsEqual(const MemoryImage& a, const MemoryImage& b, int first, int last) {
    for (int r = first; r <= last; ++r)
        if (!std::ranges::equal(a.row(r), b.row(r))) return false;
    return true;
}

inline void SaveImage(const QString& path, const MemoryImage& image) {
    ASSERT_TRUE(testing::SaveImageFile(path, image));
}

inline MemoryImage LoadImage(const QString& path) {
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

inline Result Clone(const CloneRequest& request, const QString& device, Prompts& prompts) {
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

inline constexpr std::array<std::uint8_t, 4> kBand136To174{0x13, 0x60, 0x17, 0x40};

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

inline QStringList Backups() {
    return testing::CliBackups();
}

inline CliRun Cli(const QStringList& args, const QProcessEnvironment& env = CliEnvironment(),
                  const QString& program = QStringLiteral(VELQUOR_CLI)) {
    return testing::RunCli(program, args, env);
}

// A virtual radio with a folder of its own, so several can run side by side.
struct NamedRadio {
    NamedRadio(const QTemporaryDir& dir, const QString& name, const QStringList& extra,
               const MemoryImage* memory = nullptr)
        : folder((QDir(dir.path()).mkpath(name), dir.filePath(name))),
          process(QStringLiteral(VELQUOR_RADIO_SIM), folder, extra, memory) {}
    QString folder;
    testing::VirtualRadioProcess process;
};

}  // namespace velquor::testing
