// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/channel_plan_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "files/file_io.h"
#include "files/read_backups.h"
#include "image/catalogue.h"
#include "image/channel_csv.h"
#include "image/shown_text.h"

namespace velquor {

namespace {
// Gathers the channel plans on offer from two folders and reads the text of a chosen one.
// FindChannelPlans works out both folders and hands them to ListChannelPlans, which scans each
// with PlansIn and merges the results; a plan file is opened only later, in ReadChannelPlanText.
// Names are compared in folded form, so plans that differ only in case count as the same one when
// the folders are merged or a plan is looked up. A folder that cannot be opened adds to the list's
// problems, and the other folder's plans are still listed.
std::string Folded(std::string text) {
    // The cast to unsigned char is needed: tolower is undefined for negative values other than
    // EOF, and a plain char can be negative for bytes above 0x7F.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The plans of one folder, sorted by name with case ignored. A folder that is not there holds
// none; one that is there but cannot be listed is told in problems.
std::vector<ChannelPlanFile> PlansIn(const std::filesystem::path& folder,
                                     std::vector<ChannelPlanFolderProblem>& problems) {
    struct Found {
        std::string key;  // the name folded once, not at every comparison
        ChannelPlanFile plan;
    };
    std::vector<Found> found;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error && error != std::errc::no_such_file_or_directory)
        problems.push_back({ChannelPlanFolderProblem::Kind::Unreadable, folder, error.message()});
    // The error is tested first, so a folder that did not open is not walked, and a failed step
    // ends the walk instead of throwing.
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        std::error_code kind;
        // The check has an error code of its own, so an entry that cannot be examined is skipped
        // without ending the walk. "North.CSV" passes; a folder called "old.csv" does not.
        if (Folded(path.extension().string()) != ".csv" || !it->is_regular_file(kind)) continue;
        std::string name = path.stem().string();
        // Braces evaluate from left to right, so the key is folded from the name before the name
        // is moved away.
        found.push_back({Folded(name), {std::move(name), path}});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.key < b.key; });
    std::vector<ChannelPlanFile> plans;
    plans.reserve(found.size());
    for (Found& f : found) plans.push_back(std::move(f.plan));
    return plans;
}
}  // namespace

std::string ChannelPlanFolderProblemText(const ChannelPlanFolderProblem& problem,
                                         Language language) {
    const std::string folder = ShownPath(problem.folder.string());
    if (problem.kind == ChannelPlanFolderProblem::Kind::Missing)
        return Fill(Word::PlansFolderMissing, language, folder);
    return Fill(Word::PlansFolderUnreadable, language, {folder, problem.reason});
}

std::filesystem::path RunningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path InstalledPlansFolder(const std::filesystem::path& programFolder) {
    // A variable that is set but empty counts as unset. The named folder is returned unchecked;
    // FindChannelPlans looks whether it exists.
    if (const char* chosen = std::getenv("VELQUOR_PLANS_DIR"); chosen && *chosen) return chosen;
    const std::filesystem::path plans = std::filesystem::path("share") / "velquor" / "plans";
    // Installed: bin/../share. In a build tree the programs sit one or two folders below it
    // (build/cli, build/ui/main).
    const std::filesystem::path up = programFolder.parent_path();
    std::error_code error;
    // From build/cli the first test already finds build/share. From build/ui/main it fails in
    // build/ui, and the second finds the plans one folder higher. When neither is there, the
    // nearer path is returned.
    if (!std::filesystem::is_directory(up / plans, error) &&
        std::filesystem::is_directory(up.parent_path() / plans, error))
        return up.parent_path() / plans;
    return up / plans;
}

std::filesystem::path UserPlansFolder() {
    // The plans sit beside the backups folder, so they move with whatever ReadBackupsFolder
    // returns.
    return ReadBackupsFolder().parent_path() / "plans";
}

ChannelPlanList ListChannelPlans(const std::filesystem::path& installed,
                                 const std::filesystem::path& user) {
    ChannelPlanList list;
    list.plans = PlansIn(installed, list.problems);
    std::map<std::string, std::size_t> byName;  // folded name -> place in the list
    for (std::size_t i = 0; i < list.plans.size(); ++i)
        byName.emplace(Folded(list.plans[i].name), i);
    for (ChannelPlanFile& own : PlansIn(user, list.problems)) {
        own.user = true;
        // emplace leaves an existing entry alone and returns it. With a and b installed, a user's
        // B gets index 1 and takes over that slot, while a user's c gets index 2, the very place
        // push_back then fills.
        const auto [at, added] = byName.emplace(Folded(own.name), list.plans.size());
        if (added)
            list.plans.push_back(std::move(own));
        else
            list.plans[at->second] = std::move(own);
    }
    return list;
}

ChannelPlanList FindChannelPlans() {
    const std::filesystem::path installed = InstalledPlansFolder(RunningProgramFolder());
    ChannelPlanList list = ListChannelPlans(installed, UserPlansFolder());
    // A folder named on purpose that is not there is a mistake worth a word; the folder a program
    // looks in by itself may well be missing (a program run from elsewhere).
    std::error_code error;
    // PlansIn passes over a missing folder in silence, so a named one is checked here and put
    // ahead of the problems met while listing.
    if (const char* chosen = std::getenv("VELQUOR_PLANS_DIR");
        chosen && *chosen && !std::filesystem::exists(installed, error))
        list.problems.insert(list.problems.begin(),
                             {ChannelPlanFolderProblem::Kind::Missing, installed, {}});
    return list;
}

std::optional<std::string> ReadChannelPlanText(const ChannelPlanFile& plan, Language language,
                                               std::string& error) {
    const FileReadResult file = ReadWholeFile(plan.path, MaxChannelCsvSize, language);
    // An empty file is no failure here: it comes back as an empty string, and error is left
    // untouched.
    if (file.status == FileReadResult::Status::TooLarge)
        error = ChannelCsvTooLargeText(ShownPath(plan.path.string()), language);
    else if (file.status == FileReadResult::Status::Failed)
        error = file.error;
    else
        return std::string(file.bytes.begin(), file.bytes.end());
    return std::nullopt;
}

ChannelPlanSummary SummarizeChannelPlan(const ChannelPlanFile& plan, Language language) {
    ChannelPlanSummary summary;
    if (const auto text = ReadChannelPlanText(plan, language, summary.error))
        summary.info = ReadChannelPlanInfo(*text);
    return summary;
}

std::optional<ChannelPlanFile> FindChannelPlan(const std::vector<ChannelPlanFile>& plans,
                                               const std::string& name) {
    const std::string wanted = Folded(name);
    for (const ChannelPlanFile& plan : plans)
        if (Folded(plan.name) == wanted) return plan;
    return std::nullopt;
}

}  // namespace velquor
