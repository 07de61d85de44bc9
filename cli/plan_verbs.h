// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel plans and the channel card on the command line. Each verb returns the process exit
// status; failures and the values a plan's channels took otherwise go to stderr, one line each.

#include <string>

#include "image/display_locale.h"

namespace velquor::cli {

// Every plan the window's File > Channel plans offers, one line each: its name, its channel
// count and the band it needs.
int RunPlans();

// BASE with the plan named name placed from channel at (1..128) on, written to output. A plan
// outside BASE's band or one that does not fit before the last channel is refused and nothing is
// written.
int RunPlan(const std::string& name, const std::string& base, const std::string& output, int at);

// The channel card of a data file as a PDF, on A4 or Letter.
int RunPrint(const std::string& input, const std::string& output, Language language, bool letter);

}  // namespace velquor::cli
