// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/channel_plan_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "files/read_backups.h"

namespace velquor {

namespace {
std::string Folded(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<ChannelPlanFile> PlansIn(const std::filesystem::path& folder) {
    std::vector<ChannelPlanFile> plans;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (Folded(path.extension().string()) != ".csv" || !it->is_regular_file(error)) continue;
        plans.push_back({path.stem().string(), path});
    }
    std::sort(plans.begin(), plans.end(),
              [](const auto& a, const auto& b) { return Folded(a.name) < Folded(b.name); });
    return plans;
}
}  // namespace

std::filesystem::path RunningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path InstalledPlansFolder(const std::filesystem::path& programFolder) {
    if (const char* chosen = std::getenv("VELQUOR_PLANS_DIR"); chosen && *chosen) return chosen;
    const std::filesystem::path plans = std::filesystem::path("share") / "velquor" / "plans";
    // Installed: bin/../share. In a build tree the programs sit one or two folders below it
    // (build/cli, build/ui/main).
    const std::filesystem::path up = programFolder.parent_path();
    std::error_code error;
    if (!std::filesystem::is_directory(up / plans, error) &&
        std::filesystem::is_directory(up.parent_path() / plans, error))
        return up.parent_path() / plans;
    return up / plans;
}

std::filesystem::path UserPlansFolder() {
    return ReadBackupsFolder().parent_path() / "plans";
}

std::vector<ChannelPlanFile> ListChannelPlans(const std::filesystem::path& installed,
                                              const std::filesystem::path& user) {
    std::vector<ChannelPlanFile> plans = PlansIn(installed);
    for (ChannelPlanFile& own : PlansIn(user)) {
        const auto same = std::find_if(plans.begin(), plans.end(), [&](const auto& p) {
            return Folded(p.name) == Folded(own.name);
        });
        if (same != plans.end())
            *same = std::move(own);
        else
            plans.push_back(std::move(own));
    }
    return plans;
}

std::optional<ChannelPlanFile> FindChannelPlan(const std::vector<ChannelPlanFile>& plans,
                                               const std::string& name) {
    for (const ChannelPlanFile& plan : plans)
        if (Folded(plan.name) == Folded(name)) return plan;
    return std::nullopt;
}

}  // namespace velquor
