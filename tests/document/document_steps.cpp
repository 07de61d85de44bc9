// SPDX-License-Identifier: GPL-3.0-or-later
// document_steps STEPS ROOT OUT.tw: makes the steps of a steps file through the document, as the
// window makes them, and saves the result. The WebAssembly module's node test makes the same
// steps through the module and compares the files byte for byte.
//
// One step a line, fields separated by tabs; paths are relative to ROOT; channels are 0-based and
// columns the grid's 1..8:
//   open PATH | language en|zh | cell CH COL TEXT | list CH COL ITEM | undo | redo
//   plan PATH NAME FIRST | import PATH merge|replace | setting I ITEM | paste PATH FIRST
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "document/image_document.h"
#include "files/data_file_io.h"
#include "files/file_io.h"

namespace velquor {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    // Every tab ends a field, so a line ending in a tab has an empty last field (an empty entry).
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one step; false for a step it cannot make (a file that does not open, a line it does not
// know).
bool MakeStep(ImageDocument& doc, Language& language, const std::vector<std::string>& f,
              const std::string& root) {
    const std::string& verb = f[0];
    const auto column = [&](std::size_t i) { return static_cast<ChannelColumn>(std::stoi(f[i])); };
    if (verb == "open" && f.size() == 2) {
        const LoadedDataFile loaded = LoadDataFile(root + "/" + f[1]);
        if (loaded.ok()) doc.loadFile(loaded.image, f[1]);
        return loaded.ok();
    }
    if (verb == "language" && f.size() == 2) {
        language = f[1] == "zh" ? Language::Chinese : Language::English;
        return true;
    }
    if (verb == "cell" && f.size() == 4) {
        doc.enterCell(std::stoi(f[1]), column(2), f[3], {language, '.'});
        return true;
    }
    if (verb == "list" && f.size() == 4) {
        doc.chooseListItem(std::stoi(f[1]), column(2), std::stoi(f[3]), language);
        return true;
    }
    if (verb == "undo" || verb == "redo") {
        verb == "undo" ? doc.undo() : doc.redo();
        return true;
    }
    if (verb == "plan" && f.size() == 4) {
        doc.placePlan(ReadText(root + "/" + f[1]), f[2], std::stoi(f[3]), 128);
        return true;
    }
    if (verb == "import" && f.size() == 3) {
        doc.importCsv(ReadText(root + "/" + f[1]), f[2] == "merge");
        return true;
    }
    if (verb == "setting" && f.size() == 3) {
        doc.chooseSetting(std::stoi(f[1]), std::stoi(f[2]));
        return true;
    }
    if (verb == "paste" && f.size() == 3) {
        doc.paste(ReadText(root + "/" + f[1]), std::stoi(f[2]), 128, {language, '.'});
        return true;
    }
    return false;
}

}  // namespace
}  // namespace velquor

int main(int argc, char** argv) {
    using namespace velquor;
    if (argc != 4) {
        std::cerr << "usage: document_steps STEPS ROOT OUT.tw\n";
        return 2;
    }
    std::ifstream steps(argv[1]);
    ImageDocument doc;
    Language language = Language::English;
    int number = 0;
    for (std::string line; std::getline(steps, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (!MakeStep(doc, language, Fields(line), argv[2])) {
            std::cerr << argv[1] << ":" << number << ": cannot make this step: " << line << "\n";
            return 1;
        }
    }
    if (!SaveDataFile(argv[3], doc.image()).ok) {
        std::cerr << "cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
