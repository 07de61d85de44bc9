// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data file verbs of velquor-cli. Each returns the process exit status and reports a failure
// as one line on stderr; an output file is either written whole or not at all.

#include <string>

#include "image/display_locale.h"

namespace velquor::cli {

int RunNew(const std::string& output);
int RunUnpack(const std::string& input, const std::string& output);
int RunPack(const std::string& input, const std::string& output);
int RunShow(const std::string& input, Language language);

}  // namespace velquor::cli
