// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the clone window and its run show, in both languages. The language is the one in
// force when a text is shown.

#include <cstdint>
#include <span>
#include <string>

#include "image/display_locale.h"
#include "platform/prompts.h"

namespace velquor {

enum class CloneDirection : std::uint8_t { Read = 0, Write = 1 };

struct CloneCaptions {
    std::string window;         // "Read data from radio" / "Write data to radio"
    std::string okButton;       // cmdOK: "Read" / "Write"
    std::string cancelButton;   // cmdCancel: "&Cancel"
    std::string passwordLabel;  // the hidden password area's labels
    std::string newPasswordLabel;
};
CloneCaptions CloneWindowCaptions(CloneDirection direction, const DisplayLocale& locale);

// "Completion percentage: 98%": the progress as a whole percentage of the maximum, rounded.
std::string ProgressText(int value, int maximum, const DisplayLocale& locale);
// "Completion percentage:  0%", the text of a run that starts or starts over.
std::string ProgressStartText(const DisplayLocale& locale);

// Why the radio's last answer failed a step: none came in time, it refused the frame with a NAK,
// it sent bytes that are no answer to it, or the port went away.
enum class CloneFailure : std::uint8_t { None, NoAnswer, Refused, Unreadable, LinkLost };

// The report of a run that failed, in one or two sentences: its cause, and for a write of which
// the radio acknowledged at least one row, that the radio may hold part of the file. A write that
// failed before any row was acknowledged says nothing of the sort.
std::string CloneFailureText(CloneDirection direction, CloneFailure failure, int rowsMoved,
                             Language language);

// The failure an answer that failed a step tells: nothing (silence), a lone NAK byte (refused), or
// other bytes (unreadable).
CloneFailure FailureOfAnswer(std::span<const std::uint8_t> bytes);

// CloneFailureText under the title "Error", with an OK button.
Message CloneFailureMessage(CloneDirection direction, CloneFailure failure, int rowsMoved,
                            const DisplayLocale& locale);

// The questions and reports of a run.
Message ConnectionQuestion(const DisplayLocale& locale);    // Retry or Cancel
Message ModelMismatchMessage(const DisplayLocale& locale);  // OK or Cancel, both end the run
Message CompletedMessage(CloneDirection direction, const DisplayLocale& locale);
// A port that cannot be opened: the platform's text under the title "Error".
Message PortErrorMessage(const std::string& platformText);

}  // namespace velquor
