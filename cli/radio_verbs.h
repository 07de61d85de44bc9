#pragma once
// The radio verbs of velquor-cli: read the radio into a data file, write a data file to the
// radio. The same clone run as the window, with the questions answered on the terminal (or by
// --yes / --no) and a progress bar on stderr. Each returns the process exit status; the output
// file of a read is written only when the whole read has completed.

#include <string>

#include "image/display_locale.h"

namespace velquor::cli {

struct RadioVerbOptions {
    std::string port;    // a device path or COMn
    std::string file;    // read: the data file to write; write: the data file to send
    bool trace = false;  // every frame sent and every answer read, in hex, on stderr
    enum class Answers { Ask, Yes, No } answers = Answers::Ask;
    Language language = Language::English;
};

int RunRead(const RadioVerbOptions& options);
int RunWrite(const RadioVerbOptions& options);

}  // namespace velquor::cli
