// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plan_verbs.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "cli/report.h"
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

    const BandState band = BandOfImage(*image);
    const ChannelPlanPlacement placed =
        PlaceChannelPlan(*text, *image, band, at - 1, kTableChannels);
    if (!placed.image) {
        Fail(PlanRefusalText(plan->name, placed, band, at - 1, kLanguage));
        return Fail(output + " not written");
    }
    ReportCsvMessages(plan->path.string(), placed.adjustments, "");
    const std::filesystem::path inputs[] = {base};
    const FileWriteResult written =
        WriteFileAtomically(output, BuildDataFile(*placed.image), inputs);
    if (!written.ok) return Fail(written.error);
    return 0;
}

}  // namespace velquor::cli
