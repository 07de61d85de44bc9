// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed files for fuzz_channel_csv into the folder given as the only argument. Each is
// the byte that picks merge and the base image (bit 0 merge, the rest the image of csv_bases.h),
// then a channel list: the export of the filled image, the export of the image with every tone
// pair and channel option, a file as spreadsheets save it (byte order mark, columns in another
// order, quoted fields, CRLF, LF and CR line ends, an empty row) and one whose lines are refused.
#include <cstdio>
#include <string>

#include "fuzz/csv_bases.h"
#include "image/channel_csv.h"

namespace {

bool Write(const std::string& folder, const char* name, char selector, const std::string& csv) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fputc(selector, f) != EOF &&
                    std::fwrite(csv.data(), 1, csv.size(), f) == csv.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    using namespace velquor;
    const auto& bases = fuzz_csv::Bases();

    const struct {
        const char* name;
        char selector;
        std::string csv;
    } seeds[] = {
        {"filled-export", 1 << 1, ExportChannelsCsv(bases[1]).csv},
        {"every-tone-merge", 2 << 1 | 1, ExportChannelsCsv(bases[2]).csv},
        {"spreadsheet", 0,
         "\xEF\xBB\xBF"
         "Power,Comment,Tone,Frequency,cToneFreq,Location,Mode,Skip,Duplex,Offset\r\n"
         "low,\"a, \"\"quoted\"\"\r\nnote\",TSQL,\"446.006250\",67.0,3,NFM,P,split,440.000000\r\n"
         ",,,,,,,,,\n"
         "High,,,435.0063,,004,FM,,-,0.6\r"
         "Low,,Cross,450,88.5,12,FM,S,+,5\n"},
        {"refused", 3 << 1 | 1,
         "Location,Frequency,Duplex,Offset,Tone,rToneFreq,DtcsCode,DtcsPolarity,CrossMode,Mode\n"
         "0,150,,,,,,,,FM\n"
         "2,15x,,,,,,,,FM\n"
         "2,150,-,200,,,,,,FM\n"
         "3,150,+,1,DTCS,,02a,NN,,FM\n"
         "4,150,,,Cross,67,023,NX,Tone->DTCS,AM\n"
         "5,\"150\n"},
    };
    for (const auto& seed : seeds) {
        if (!Write(folder, seed.name, seed.selector, seed.csv)) {
            std::perror(seed.name);
            return 1;
        }
    }
    return 0;
}
