// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio verbs of velquor-cli: read radios into data files, write a data file to radios, and
// verify that radios hold a data file. The same clone run as the window, with the questions
// answered on the terminal (or by --yes / --no) and progress on stderr. Each returns the process
// exit status; the output file of a read is written only when the whole read has completed, and
// every completed read is also kept in the backups folder.
//
// Several --port options run one clone run per radio at the same time on one event loop. Then
// no question waits for the terminal: --yes or --no answers it (--no when neither is given), so
// one radio's trouble never holds up the others. A read of several radios writes one data file
// per radio into the folder given with -o, named radio-PORT.tw after the port (/dev/ttyUSB0 ->
// radio-ttyUSB0.tw, /dev/pts/3 -> radio-pts-3.tw, COM7 -> radio-COM7.tw).

#include <string>
#include <vector>

#include "image/display_locale.h"

namespace velquor::cli {

struct RadioVerbOptions {
    std::vector<std::string> ports;  // device paths or COMn names, one radio each
    std::string file;                // read: the data file (one port) or folder (several) to write;
                                     // write, verify: the data file to send or compare with
    bool trace = false;              // every frame sent and every answer read, in hex, on stderr
    bool verify = false;             // write: read the radio back afterwards and compare
    enum class Answers { Ask, Yes, No } answers = Answers::Ask;
    Language language = Language::English;
};

// Exit status 0 when every radio succeeded, 1 otherwise.
int RunRead(const RadioVerbOptions& options);
// Exit status 0 when every radio succeeded, 1 otherwise; with verify as RunVerify.
int RunWrite(const RadioVerbOptions& options);
// Reads each radio into an image of its own (never the file) and compares rows 0..129, the rows
// a write carries, printing the differences as diff does. Exit status 0 when every radio holds
// the file's rows, 1 when one differs, 2 when one could not be read or the file not loaded.
int RunVerify(const RadioVerbOptions& options);

// The data file a read of several radios writes for a port: "radio-ttyUSB0.tw".
std::string ReadFileNameForPort(const std::string& port);

}  // namespace velquor::cli
