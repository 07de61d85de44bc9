// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed files for fuzz_open into the folder given as the only argument: data files as
// Save writes them, one stored without compression, and damaged ones that Open refuses in each of
// its ways.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/data_file.h"
#include "files/eliminator.h"
#include "tests/support/filled_image.h"

namespace {

using velquor::ByteBuffer;

bool Write(const std::string& folder, const char* name, const ByteBuffer& bytes) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

ByteBuffer Encoded(ByteBuffer plain) {
    if (!velquor::EliminatorEncode(plain)) std::abort();
    return plain;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    using namespace velquor;

    const MemoryImage defaults = testing::FilledImage(0);
    MemoryImage full = testing::FilledImage(128);
    // A radio that has been used: an embedded message and retuned levels.
    const char message[] = "VELQUOR K37 HANDHELD     CH 001";
    for (int i = 0; i < 31; ++i) full.at(rows::EmbeddedMessage + i / 16, i % 16) = message[i];
    for (int c = 0; c < 16; ++c) full.at(rows::TuningTable, c) = static_cast<std::uint8_t>(200 + c);

    const ByteBuffer defaultFile = BuildDataFile(defaults);
    const ByteBuffer fullFile = BuildDataFile(full);
    ByteBuffer uncompressed = BuildPlainForm(defaults);
    uncompressed.push_back(0x00);
    ByteBuffer shortPlain = BuildPlainForm(full);
    shortPlain.pop_back();
    ByteBuffer wrongMagic = BuildPlainForm(full);
    wrongMagic[0] = 'X';
    ByteBuffer otherHeaderBytes = BuildPlainForm(full);
    otherHeaderBytes[9] = 0x00;

    const struct {
        const char* name;
        ByteBuffer bytes;
    } seeds[] = {
        {"default.tw", defaultFile},
        {"channels100.tw", BuildDataFile(testing::FilledImage(100))},
        {"full.tw", fullFile},
        {"uncompressed.tw", uncompressed},
        {"header-bytes-differ.tw", Encoded(otherHeaderBytes)},
        {"one-byte-short.tw", Encoded(shortPlain)},
        {"wrong-magic.tw", Encoded(wrongMagic)},
        {"default-without-count.tw", ByteBuffer(defaultFile.begin(), defaultFile.end() - 1)},
        {"full-cut-in-half.tw",
         ByteBuffer(fullFile.begin(), fullFile.begin() + fullFile.size() / 2)},
    };
    for (const auto& seed : seeds) {
        if (!Write(folder, seed.name, seed.bytes)) {
            std::perror(seed.name);
            return 1;
        }
    }
    return 0;
}
