// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plan_verbs.h"

#include <algorithm>
#include <iostream>
#include <sstream>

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

std::vector<ChannelPlanFile> Plans() {
    return ListChannelPlans(InstalledPlansFolder(RunningProgramFolder()), UserPlansFolder());
}

// A plan file's text; nothing after the reason has been printed.
std::optional<std::string> ReadPlan(const ChannelPlanFile& plan) {
    const FileReadResult file = ReadWholeFile(plan.path, MaxChannelCsvSize);
    if (file.status == FileReadResult::Status::TooLarge) {
        Fail(ChannelCsvTooLargeText(plan.path.string(), kLanguage));
        return std::nullopt;
    }
    if (file.status == FileReadResult::Status::Failed) {
        Fail(file.error);
        return std::nullopt;
    }
    return std::string(file.bytes.begin(), file.bytes.end());
}
}  // namespace

int RunPlans() {
    const auto plans = Plans();
    std::size_t width = 0;
    for (const auto& plan : plans) width = std::max(width, plan.name.size());
    std::ostringstream out;
    int status = 0;
    for (const auto& plan : plans) {
        const auto text = ReadPlan(plan);
        const ChannelPlanInfo info = text ? ReadChannelPlanInfo(*text) : ChannelPlanInfo{};
        if (!info.readable()) {
            // One bad file of the user's never hides the other plans.
            if (text) {
                Fail(Fill(Word::PlanUnreadable, kLanguage, plan.name));
                ReportCsvMessages(plan.path.string(), info.refusals, "velquor-cli: ");
            }
            status = 1;
            continue;
        }
        const std::string count = std::to_string(info.channels);
        out << plan.name << std::string(width + 2 - plan.name.size(), ' ')
            << std::string(3 - std::min<std::size_t>(3, count.size()), ' ')
            << Fill(Word::PlanChannels, kLanguage, count) << "  " << PlanBandText(info) << '\n';
    }
    std::cout << out.str() << std::flush;
    if (!std::cout) return Fail("standard output: cannot be written");
    return status;
}

int RunPlan(const std::string& name, const std::string& base, const std::string& output, int at) {
    const auto plans = Plans();
    const auto plan = FindChannelPlan(plans, name);
    if (!plan) return Fail(Fill(Word::PlanNotFound, kLanguage, name));
    const auto text = ReadPlan(*plan);
    if (!text) return 1;
    const auto image = LoadImage(base);
    if (!image) return 1;

    // The same operation as the window's File > Channel plans, on a document opened from base.
    ImageDocument document;
    document.loadFile(*image, base);
    const PlanOutcome outcome = document.placePlan(*text, plan->name, at - 1, kTableChannels);
    if (outcome.status == EditStatus::Refused) {
        Fail(PlanRefusalText(plan->name, outcome.placement, document.band(), at - 1, kLanguage));
        return Fail(output + " not written");
    }
    const std::string file = plan->path.string();
    ReportCsvMessages(file, outcome.placement.adjustments, "");
    const std::filesystem::path inputs[] = {base};
    const FileWriteResult written =
        WriteFileAtomically(output, BuildDataFile(document.image()), inputs);
    if (!written.ok) return Fail(written.error);
    // What became of the channels in use, in the words of import-csv.
    if (outcome.replaced > 0)
        std::cerr << file << ": "
                  << Fill(Word::CsvChannelsReplaced, kLanguage, std::to_string(outcome.replaced))
                  << '\n';
    if (outcome.emptied > 0)
        std::cerr << file << ": "
                  << Fill(Word::CsvChannelsEmptied, kLanguage, std::to_string(outcome.emptied))
                  << '\n';
    return 0;
}

}  // namespace velquor::cli
