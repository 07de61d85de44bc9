// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The virtual radio in a process of its own, for tests that talk to it over its pseudo-terminal.
// It runs unpaced, loads its memory from a data file when given one, and saves it on exit.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <regex>
#include <string>

#include "files/data_file_io.h"
#include "image/memory_image.h"

namespace velquor::testing {

inline constexpr int kRadioWaitMs = 60'000;

inline bool SaveImageFile(const QString& path, const MemoryImage& image) {
    return SaveDataFile(path.toStdString(), image).ok;
}

inline MemoryImage LoadImageFile(const QString& path) { return LoadDataFile(path.toStdString()).image; }

class VirtualRadioProcess {
public:
    // folder: where the radio keeps its files; extra: more options (faults, band limits).
    VirtualRadioProcess(const QString& program, const QString& folder, const QStringList& extra,
                        const MemoryImage* memory = nullptr)
        : save_(folder + "/radio-after.tw") {
        QStringList args{"--no-pace", "--save", save_};
        if (memory) {
            const QString image = folder + "/radio-before.tw";
            SaveImageFile(image, *memory);
            args << "--image" << image;
        }
        process_.start(program, args + extra);
        // The path comes once the terminal is raw and the radio listens.
        while (!process_.canReadLine() && process_.waitForReadyRead(kRadioWaitMs)) {}
        pty_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~VirtualRadioProcess() { stop(); }

    const QString& pty() const { return pty_; }

    // Ends the radio (as a user's Ctrl+C would) and returns its memory as it saved it.
    MemoryImage stopAndLoad() {
        stop();
        return LoadImageFile(save_);
    }
    // One of the counters the radio prints at its end ("reads 33"); -1 when absent.
    int counter(const std::string& name) {
        stop();
        const std::string log = log_.toStdString();
        std::smatch m;
        if (!std::regex_search(log, m, std::regex(name + " (\\d+)"))) return -1;
        return std::stoi(m[1]);
    }

private:
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(kRadioWaitMs)) process_.kill();
            process_.waitForFinished(kRadioWaitMs);
        }
        log_ += QString::fromLocal8Bit(process_.readAllStandardError());
    }

    QString save_, pty_, log_;
    QProcess process_;
};

}  // namespace velquor::testing
