// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the worst 4 MiB channel lists (csv_worst_files.h) into a folder, one NAME.csv each, for
// bench/csv_worst.sh to import through velquor-cli.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/csv_worst_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_worst_csv FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& file : velquor::bench::WorstCsvFiles()) {
        std::ofstream out(folder / (file.name + ".csv"), std::ios::binary);
        out.write(file.text.data(), static_cast<std::streamsize>(file.text.size()));
        if (!out) {
            std::fprintf(stderr, "make_worst_csv: cannot write %s\n", file.name.c_str());
            return 1;
        }
    }
    return 0;
}
