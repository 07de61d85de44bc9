// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the program's questions from a script and records every question asked, so a test can
// check both what the user was told and what happened after each answer.

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace velquor::testing {

class ScriptedPrompts : public UserPrompts {
public:
    std::deque<Answer> answers;                          // for ask(), in order
    std::deque<std::optional<std::string>> openFiles;    // nullopt = the user cancels
    std::deque<std::optional<std::string>> saveFiles;

    std::vector<Message> asked;
    std::vector<FileDialogRequest> openRequests, saveRequests;
    // Called as each question is asked, to look at the screen behind the box.
    std::function<void(const Message&)> onAsk;

    Answer ask(const Message& message) override {
        asked.push_back(message);
        if (onAsk) onAsk(message);
        if (answers.empty()) {
            // A message with only an OK button needs no script.
            if (message.buttons == Buttons::Ok) return Answer::Ok;
            throw std::logic_error("unexpected question: " + message.text);
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return next(openFiles, "open");
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return next(saveFiles, "save");
    }

private:
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& queue, const char* what) {
        if (queue.empty()) throw std::logic_error(std::string("unexpected ") + what + " dialog");
        auto value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace velquor::testing
