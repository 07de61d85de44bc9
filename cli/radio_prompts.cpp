// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_prompts.h"

#include <unistd.h>

#include <cctype>
#include <iostream>

#include "cli/radio_interruption.h"

namespace velquor::cli {

namespace {
// With --yes a dead radio would be retried for ever; a script gets this many tries.
constexpr int MaxAutomaticRetries = 3;
}  // namespace

TerminalPrompts::TerminalPrompts(RadioVerbOptions::Answers answers, Progress& progress,
                                 std::string prefix)
    : answers_(answers), progress_(progress), prefix_(std::move(prefix)) {}

// The progress is ended first, or the message would land on the end of an open bar and a later
// redraw would count its rows from the wrong place. A message with just an Ok button is printed
// and needs no answer.
Answer TerminalPrompts::ask(const Message& m) {
    progress_.end();
    std::cerr << prefix_ << m.title << ": " << m.text << std::endl;
    if (m.buttons == Buttons::Ok) return Answer::Ok;
    const ButtonChoices choices = Choices(m.buttons);
    if (const auto answer = automaticAnswer(choices)) return *answer;
    return askTerminal(choices);
}

std::optional<Answer> TerminalPrompts::automaticAnswer(const ButtonChoices& choices) {
    auto answers = answers_;
    if (answers == RadioVerbOptions::Answers::Ask && !prefix_.empty())
        answers = RadioVerbOptions::Answers::No;  // several radios: never wait for a person
    switch (answers) {
        case RadioVerbOptions::Answers::Yes:
            // Only questions that offer Retry are counted, because the increment comes after that
            // test. The count belongs to this object and is not reset between questions: three
            // retries are granted, the fourth such question gets the negative answer.
            if (choices.positive == Answer::Retry && ++retries_ > MaxAutomaticRetries) {
                std::cerr << prefix_ << "(--yes: retried " << MaxAutomaticRetries
                          << " times, cancelling)\n";
                return choices.negative;
            }
            std::cerr << prefix_ << "(--yes)\n";
            return choices.positive;
        case RadioVerbOptions::Answers::No:
            std::cerr << prefix_ << "(--no)\n";
            return choices.negative;
        case RadioVerbOptions::Answers::Ask:
            break;
    }
    // Reached only in Ask mode with an empty prefix, which is why this line prints none. Input
    // from a pipe or file is not read as an answer.
    if (!::isatty(STDIN_FILENO)) {
        std::cerr << "(no terminal to ask: "
                  << (choices.negative == Answer::Cancel ? "Cancel" : "No")
                  << "; use --yes or --no)\n";
        return choices.negative;
    }
    return std::nullopt;
}

// Asks again until a line starts with an offered letter; case and the rest of the line do not
// matter.
Answer TerminalPrompts::askTerminal(const ButtonChoices& choices) {
    const auto [positive, negative, prompt] = choices;
    for (;;) {
        std::cerr << prompt << std::flush;
        std::string line;
        // The flag is up just while getline blocks and is lowered before the result is looked at,
        // so no return path leaves it set.
        g_waitingForAnswer = 1;
        const bool answered = static_cast<bool>(std::getline(std::cin, line));
        g_waitingForAnswer = 0;
        // End of input counts as the negative answer; asking again would loop without end.
        if (!answered) return negative;
        // An empty line becomes 0, which matches no letter. The cast to unsigned char is needed
        // because tolower is undefined for negative values other than EOF.
        const char c =
            line.empty() ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        if (c == 'r' && positive == Answer::Retry) return Answer::Retry;
        if (c == 'o' && positive == Answer::Ok) return Answer::Ok;
        if (c == 'y' && positive == Answer::Yes) return Answer::Yes;
        // Needs no check against the choices, since the three button sets that get this far all
        // offer cancel.
        if (c == 'c') return Answer::Cancel;
        if (c == 'n' && negative == Answer::No) return Answer::No;
    }
}

TerminalPrompts::ButtonChoices TerminalPrompts::Choices(Buttons buttons) {
    switch (buttons) {
        case Buttons::RetryCancel:
            return {Answer::Retry, Answer::Cancel, "[r]etry or [c]ancel? "};
        case Buttons::OkCancel:
            return {Answer::Ok, Answer::Cancel, "[o]k or [c]ancel? "};
        case Buttons::YesNoCancel:
            // The negative answer is No, so --no and end of input give No here; Cancel comes only
            // from typing it.
            return {Answer::Yes, Answer::No, "[y]es, [n]o or [c]ancel? "};
        case Buttons::Ok:
            break;
    }
    return {Answer::Ok, Answer::Ok, ""};
}

}  // namespace velquor::cli
