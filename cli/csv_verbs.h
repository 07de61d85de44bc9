// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel lists to and from CSV files on the command line. Each verb returns the process exit
// status; failures, refused lines, warnings and adjusted values go to stderr one line each.

#include <string>

namespace velquor::cli {

// The used channels of a data file as CSV; output "-" is standard output.
int RunExportCsv(const std::string& input, const std::string& output);

// A data file with the channels of a CSV file and everything else from base. Without merge every
// channel the CSV does not list is empty, and so is a channel listed without a Frequency; how
// many in use were emptied is said on one line each way, when any were.
// When any line is refused nothing is written; with strict, also when any value would not be
// taken exactly as written.
int RunImportCsv(const std::string& csv, const std::string& base, const std::string& output,
                 bool merge, bool strict);

}  // namespace velquor::cli
