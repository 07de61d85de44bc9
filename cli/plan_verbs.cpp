// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plan_verbs.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <sstream>
#include <system_error>
#include <thread>

#include "cli/report.h"
#include "document/image_document.h"
#include "files/channel_plan_files.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "image/catalogue.h"
#include "image/channel_csv.h"
#include "image/channel_plan.h"

namespace velquor::cli {

namespace {
constexpr Language kLanguage = Language::English;
constexpr int kTableChannels = 128;

// The plans of both folders; a folder that could not be looked through is said on stderr. True
// when every folder could.
bool Plans(std::vector<ChannelPlanFile>& plans) {
    const ChannelPlanList list = FindChannelPlans();
    for (const ChannelPlanFolderProblem& problem : list.problems)
        Fail(ChannelPlanFolderProblemText(problem, kLanguage));
    plans = list.plans;
    return list.problems.empty();
}

// A plan file's text; nothing after the reason has been printed.
std::optional<std::string> ReadPlan(const ChannelPlanFile& plan) {
    std::string error;
    auto text = ReadChannelPlanText(plan, kLanguage, error);
    if (!text) Fail(error);
    return text;
}

// Every plan's summary. Each is a file read and a short parse; thousands of them go on as many
// threads as the machine has cores (up to four), each taking the next plan not yet taken.
std::vector<ChannelPlanSummary> Summaries(const std::vector<ChannelPlanFile>& plans) {
    std::vector<ChannelPlanSummary> summaries(plans.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < plans.size();)
            summaries[i] = SummarizeChannelPlan(plans[i], kLanguage);
    };
    std::vector<std::thread> helpers;
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    try {
        for (unsigned n = 1; n < cores && plans.size() > 64; ++n) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there are do it all.
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    return summaries;
}
}  // namespace

int RunPlans() {
    std::vector<ChannelPlanFile> plans;
    int status = Plans(plans) ? 0 : kFailed;
    std::vector<std::string> names;
    std::size_t width = 0;
    for (const auto& plan : plans) {
        names.push_back(NameText(plan.name));
        width = std::max(width, DisplayWidth(names.back()));
    }
    const std::vector<ChannelPlanSummary> summaries = Summaries(plans);
    std::ostringstream out;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const ChannelPlanInfo& info = summaries[i].info;
        if (!info.readable()) {
            // One bad file of the user's never hides the other plans.
            if (!summaries[i].error.empty()) {
                Fail(summaries[i].error);
            } else {
                Fail(Fill(Word::PlanUnreadable, kLanguage, names[i]));
                ReportCsvMessages(plans[i].path.string(), info.refusals, "velquor-cli: ");
            }
            status = kFailed;
            continue;
        }
        const std::string count = std::to_string(info.channels);
        out << names[i] << std::string(width + 2 - DisplayWidth(names[i]), ' ')
            << std::string(3 - std::min<std::size_t>(3, count.size()), ' ')
            << Fill(Word::PlanChannels, kLanguage, count) << "  " << PlanBandText(info, kLanguage)
            << '\n';
    }
    std::cout << out.str() << std::flush;
    if (!std::cout) return FailOutput("standard output: cannot be written");
    return status;
}

int RunPlan(const std::string& name, const std::string& base, const std::string& output, int at) {
    std::vector<ChannelPlanFile> plans;
    Plans(plans);
    // Only the plan placed is read: a folder of thousands costs their names.
    const auto plan = FindChannelPlan(plans, name);
    if (!plan) return Fail(Fill(Word::PlanNotFound, kLanguage, NameText(name)));
    const auto text = ReadPlan(*plan);
    if (!text) return kFailed;
    const auto image = LoadImage(base);
    if (!image) return kFailed;

    // The same operation as the window's File > Channel plans, on a document opened from base.
    ImageDocument document;
    document.loadFile(*image, base);
    const PlanOutcome outcome = document.placePlan(*text, plan->name, at - 1, kTableChannels);
    if (outcome.status == EditStatus::Refused) {
        Fail(PlanRefusalText(plan->name, outcome.placement, document.band(), at - 1, kLanguage));
        return Fail(PathText(output) + " not written");
    }
    const std::string file = plan->path.string();
    ReportCsvMessages(file, outcome.placement.adjustments, "");
    const std::filesystem::path inputs[] = {base};
    const FileWriteResult written =
        WriteFileAtomically(output, BuildDataFile(document.image()), inputs);
    if (!written.ok) return FailOutput(written.error);
    // What became of the channels in use, in the words of import-csv.
    if (outcome.replaced > 0)
        std::cerr << PathText(file) << ": "
                  << Fill(Word::CsvChannelsReplaced, kLanguage, std::to_string(outcome.replaced))
                  << '\n';
    if (outcome.emptied > 0)
        std::cerr << PathText(file) << ": "
                  << Fill(Word::CsvChannelsEmptied, kLanguage, std::to_string(outcome.emptied))
                  << '\n';
    return 0;
}

}  // namespace velquor::cli
