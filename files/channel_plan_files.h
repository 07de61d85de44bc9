// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where channel plans are found. The plans that come with the program are installed in its data
// folder, share/velquor/plans beside the folder of the programs (so /usr/share/velquor/plans for
// /usr/bin/velquor, whatever the prefix); in a build tree the programs find the copy the build
// puts in build/share/velquor/plans. $VELQUOR_PLANS_DIR, when set, names that folder instead (for
// tests). The user's own plans are CSV files dropped into "plans" in the application's data folder
// (~/.local/share/Velquor/Velquor/plans, under $XDG_DATA_HOME when that is set, as the backups).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image/channel_plan.h"
#include "image/display_locale.h"

namespace velquor {

struct ChannelPlanFile {
    std::string name;  // the file's name without ".csv": what menus and the command line show
    std::filesystem::path path;
    bool user = false;  // one of the user's, not one that comes with the program
};

// A folder of plans that could not be looked through, so that plans the user expects are missing
// for a reason the user is told.
struct ChannelPlanFolderProblem {
    enum class Kind {
        Missing,     // $VELQUOR_PLANS_DIR names a folder that does not exist
        Unreadable,  // the folder is there but cannot be listed (no permission, not a folder)
    } kind = Kind::Unreadable;
    std::filesystem::path folder;
    std::string reason;  // the system's words, for Unreadable
};

// The problem as one line for the user, the folder's name escaped and cut as in every message.
std::string ChannelPlanFolderProblemText(const ChannelPlanFolderProblem& problem,
                                         Language language);

struct ChannelPlanList {
    std::vector<ChannelPlanFile> plans;
    std::vector<ChannelPlanFolderProblem> problems;
};

// The folder of the running program, found through /proc/self/exe; empty when unknown.
std::filesystem::path RunningProgramFolder();

// The folder of the plans that come with the program, for programs in programFolder.
std::filesystem::path InstalledPlansFolder(const std::filesystem::path& programFolder);

// The folder the user drops plans into.
std::filesystem::path UserPlansFolder();

// The plans of both folders, the installed ones first, each folder's sorted by name (case
// ignored). A user's plan with the name of an installed one takes its place. Only regular files
// ending in ".csv" (any case) count; a folder that does not exist holds none, one that cannot be
// listed is a problem. No plan file is opened: listing thousands of plans costs their names only.
ChannelPlanList ListChannelPlans(const std::filesystem::path& installed,
                                 const std::filesystem::path& user);

// The plans the window's menu and the command line offer: those of the running program's plans
// folder (or $VELQUOR_PLANS_DIR, which must then exist) and the user's.
ChannelPlanList FindChannelPlans();

// A plan file's text; nothing when the file cannot be read, with the reason (naming the file) in
// error, in language.
std::optional<std::string> ReadChannelPlanText(const ChannelPlanFile& plan, Language language,
                                               std::string& error);

// What a list of plans shows of one: what it needs, or why it cannot be read.
struct ChannelPlanSummary {
    ChannelPlanInfo info;  // not readable() when the file or its text cannot be read
    std::string error;     // the file could not be read at all; otherwise info.refusals say why
};
ChannelPlanSummary SummarizeChannelPlan(const ChannelPlanFile& plan, Language language);

// The plan named name (case ignored), if any.
std::optional<ChannelPlanFile> FindChannelPlan(const std::vector<ChannelPlanFile>& plans,
                                               const std::string& name);

}  // namespace velquor
