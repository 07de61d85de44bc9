// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions of a clone run asked on the terminal, or answered by --yes / --no.

#include <string>

#include "cli/radio_progress.h"
#include "cli/radio_verbs.h"
#include "platform/prompts.h"

namespace velquor::cli {

class TerminalPrompts : public UserPrompts {
public:
    // prefix names the radio when several are run; then no question waits for the terminal.
    TerminalPrompts(RadioVerbOptions::Answers answers, Progress& progress, std::string prefix);

    Answer ask(const Message& m) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        return std::nullopt;
    }

private:
    struct ButtonChoices {
        Answer positive, negative;
        const char* prompt;
    };
    static ButtonChoices Choices(Buttons buttons);
    // The answer --yes or --no gives, or nothing when the terminal is to be asked.
    std::optional<Answer> automaticAnswer(const ButtonChoices& choices);
    Answer askTerminal(const ButtonChoices& choices);

    RadioVerbOptions::Answers answers_;
    Progress& progress_;
    std::string prefix_;
    int retries_ = 0;
};

}  // namespace velquor::cli
