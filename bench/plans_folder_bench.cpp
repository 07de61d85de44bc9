// SPDX-License-Identifier: GPL-3.0-or-later
// A plans folder of 5,000 user plans: `velquor-cli plans` listing them all, `velquor-cli plan`
// placing one, and the window's File > Channel plans menu opening. Each plan is a generated CSV
// file of 1 to 16 channels, a few of them in another band, one that fits no band and one that is
// no channel list. Runs offscreen.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <iomanip>

#include "files/data_file_io.h"
#include "image/program_state.h"
#include "tests/support/scripted_prompts.h"
#include "ui/main/frm_main.h"

namespace {

constexpr int kPlans = 5000;

// The folders of one bench run: the program's own plans, the user's 5,000, a base data file.
struct PlansFolder {
    QTemporaryDir root;
    QString data() const { return root.filePath("data"); }
    QString user() const { return data() + "/Velquor/Velquor/plans"; }
    QString base() const { return root.filePath("base.tw"); }

    PlansFolder() {
        QDir().mkpath(user());
        QDir().mkpath(root.filePath("installed"));
        velquor::SaveDataFile(base().toStdString(), velquor::FreshImage());
        for (int i = 0; i < kPlans; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/Plan %04d.csv", i);
            std::ofstream csv((user() + name).toStdString());
            csv << "Location,Frequency,Mode,Power\n" << std::fixed << std::setprecision(6);
            const double start = i % 10 == 0 ? 150.0 : 440.0;  // one in ten for 136-174
            for (int n = 1; n <= 1 + i % 16; ++n)
                csv << n << ',' << start + n * 0.0125 << ",NFM,Low\n";
        }
        std::ofstream(user().toStdString() + "/Mixed.csv")
            << "Location,Frequency\n1,145.5\n2,180\n";
        std::ofstream(user().toStdString() + "/Broken.csv") << "Location,Frequency\n1,abc\n";
    }
    void use() const {
        qputenv("VELQUOR_PLANS_DIR", root.filePath("installed").toLocal8Bit());
        qputenv("XDG_DATA_HOME", data().toLocal8Bit());
    }
};

const PlansFolder& Folder() {
    static const PlansFolder folder;
    folder.use();
    return folder;
}

double ChildCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// velquor-cli as a user runs it, its output thrown away; an exit status other than expected
// spoils the run. Beside the time it took, the processor time it used (on a busy machine the
// time is mostly waiting for a turn).
void RunCli(benchmark::State& state, const QStringList& args, int expected) {
    double cpu = 0;
    for (auto _ : state) {
        const double before = ChildCpuSeconds();
        QProcess cli;
        cli.setStandardOutputFile(QProcess::nullDevice());
        cli.setStandardErrorFile(QProcess::nullDevice());
        cli.start(QStringLiteral(VELQUOR_CLI), args);
        if (!cli.waitForFinished(60'000) || cli.exitCode() != expected)
            state.SkipWithError("velquor-cli failed");
        cpu += ChildCpuSeconds() - before;
    }
    state.counters["cli_cpu_ms"] =
        benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

// Every plan read and listed (one of them is no channel list, so the status is 1).
void CliPlans(benchmark::State& state) {
    Folder();
    RunCli(state, {"plans"}, 1);
}
BENCHMARK(CliPlans)->Unit(benchmark::kMillisecond)->UseRealTime();

// One plan placed: only its file is read.
void CliPlan(benchmark::State& state) {
    const PlansFolder& folder = Folder();
    const QString out = folder.root.filePath("out.tw");
    RunCli(state, {"plan", "Plan 4321", folder.base(), out, "--at", "3"}, 0);
}
BENCHMARK(CliPlan)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's menu as it opens and shows, and then one of the submenus the user's plans are
// grouped into: every plan listed, and the plans shown read, greyed or not.
void PlansMenu(benchmark::State& state) {
    Folder();
    velquor::testing::ScriptedPrompts prompts;
    velquor::frmMain window(&prompts);
    window.show();
    QApplication::processEvents();
    auto* menu = window.findChild<QMenu*>("mnuFile_Plans");
    qsizetype shown = 0;
    for (auto _ : state) {
        menu->popup(window.geometry().center());
        QApplication::processEvents();
        const auto groups = menu->findChildren<QMenu*>("mnuFile_PlanGroup");
        if (groups.isEmpty()) {
            state.SkipWithError("the plans were not grouped");
            break;
        }
        groups.back()->popup(window.geometry().center());
        QApplication::processEvents();
        state.PauseTiming();
        shown = groups.back()->actions().size();
        groups.back()->hide();
        menu->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (shown == 0) state.SkipWithError("the group shows no plan");
}
BENCHMARK(PlansMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
