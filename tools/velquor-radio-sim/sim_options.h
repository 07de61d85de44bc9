// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// velquor-radio-sim's command line: its options, the faults they ask for, and the memory the
// radio starts with.

#include <CLI/CLI.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "image/memory_image.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace velquor::sim {

struct Options {
    std::string image, save, link, bandText, bandBytes;
    int com = 0;
    bool noPace = false;
    int baud = 9600;
    bool verbose = false;
    bool exitAfterEnd = false;
    std::vector<std::string> silent, junk, split, reply;
    RadioFaults faults;
};

// Declares every option of the program on app, each stored into o.
void AddOptions(CLI::App& app, Options& o);

// Turns the parsed --silent, --junk, --split and --reply texts into o.faults: 0, or the exit
// status after app has reported the first value it cannot read.
int ReadFaultOptions(const CLI::App& app, Options& o);

// The memory the radio starts with: a fresh one or the --image file, with the band of --band or
// --band-bytes; nothing, after saying why on stderr, when one of them cannot be read.
std::optional<MemoryImage> InitialMemory(const Options& o);

}  // namespace velquor::sim
