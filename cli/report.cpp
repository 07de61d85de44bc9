// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report.h"

#include <iostream>

#include "files/data_file_io.h"

namespace velquor::cli {

int Fail(const std::string& message) {
    std::cerr << "velquor-cli: " << message << '\n';
    return 1;
}

std::optional<MemoryImage> LoadImage(const std::string& path) {
    LoadedDataFile loaded = LoadDataFile(path);
    if (!loaded.ok()) {
        Fail(loaded.error);
        return std::nullopt;
    }
    return loaded.image;
}

}  // namespace velquor::cli
