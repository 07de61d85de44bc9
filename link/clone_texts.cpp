// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/clone_texts.h"

#include <cmath>
#include <string_view>

#include "image/catalogue.h"
#include "image/texts.h"

namespace velquor {

// Builds the words a clone run shows, taking nearly all of them from the catalogue in the language
// passed in, so nothing is stored here between calls. Captions and progress lines come back as
// strings, questions and reports as filled Message values. A failure passes through three steps:
// FailureOfAnswer classifies the reply bytes, CloneFailureText turns the cause into sentences, and
// CloneFailureMessage puts those in a box.
CloneCaptions CloneWindowCaptions(CloneDirection direction, const DisplayLocale& locale) {
    CloneCaptions c;
    const bool read = direction == CloneDirection::Read;
    const Language l = locale.language;
    c.window = Text(read ? Word::ReadDataFromRadio : Word::WriteDataToRadio, l);
    c.okButton = Text(read ? Word::Read : Word::Write, l);
    c.cancelButton = Text(Word::CancelAccel, l);
    c.passwordLabel = Text(Word::Password, l);
    c.newPasswordLabel = Text(Word::NewPassword, l);
    return c;
}

namespace {
std::string_view ProgressCaption(const DisplayLocale& locale) {
    return Text(Word::CompletionPercentage, locale.language);
}
}  // namespace

std::string ProgressText(int value, int maximum, const DisplayLocale& locale) {
    // The 100.0 forces floating-point division, and a maximum of 0 gives 0 instead of dividing by
    // it. Halves round up, so 199 of 200 (99.5) already shows 100%. The value is not clamped to
    // the maximum.
    const long percent = maximum > 0 ? std::lround(100.0 * value / maximum) : 0;
    return std::string(ProgressCaption(locale)) + ": " + std::to_string(percent) + "%";
}

std::string ProgressStartText(const DisplayLocale& locale) {
    // Two spaces precede the 0 here, whereas ProgressText(0, ...) puts one, so the two texts are
    // not interchangeable.
    return std::string(ProgressCaption(locale)) + ":  0%";
}

Message ConnectionQuestion(const DisplayLocale& locale) {
    Message m;
    m.text = Text(Word::CheckConnection, locale.language);
    m.title = Text(Word::Error, locale.language);
    m.buttons = Buttons::RetryCancel;
    m.icon = Icon::Error;
    m.defaultButton = Answer::Retry;
    return m;
}

Message ModelMismatchMessage(const DisplayLocale& locale) {
    Message m;
    m.text = Text(Word::ModelTypeWrong, locale.language);
    m.title = Text(Word::Warning, locale.language);
    m.buttons = Buttons::OkCancel;
    m.icon = Icon::Warning;
    return m;
}

Message CompletedMessage(CloneDirection direction, const DisplayLocale& locale) {
    Message m;
    m.text =
        Text(direction == CloneDirection::Read ? Word::ReadingCompleted : Word::WritingCompleted,
             locale.language);
    m.title = std::string(ProductName);
    m.buttons = Buttons::Ok;
    m.icon = Icon::Information;
    return m;
}

std::string CloneFailureText(CloneDirection direction, CloneFailure failure, int rowsMoved,
                             Language language) {
    // The last arm also catches CloneFailure::None, so a caller that passes no cause still gets a
    // sentence.
    const Word why = failure == CloneFailure::NoAnswer     ? Word::CloneNoAnswer
                     : failure == CloneFailure::Refused    ? Word::CloneRefused
                     : failure == CloneFailure::Unreadable ? Word::CloneUnreadable
                     : failure == CloneFailure::LinkLost   ? Word::CloneLinkLost
                                                           : Word::CloneBrokenOff;
    const std::string text(Text(why, language));
    // A failed read gets the same second sentence however many rows arrived; rowsMoved matters
    // only for a write.
    if (direction == CloneDirection::Read)
        return Fill(Word::CloneTwoSentences, language,
                    {text, Text(Word::CloneNothingRead, language)});
    if (rowsMoved > 0)
        return Fill(Word::CloneTwoSentences, language,
                    {text, Text(Word::CloneHoldsPart, language)});
    return text;
}

CloneFailure FailureOfAnswer(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return CloneFailure::NoAnswer;
    constexpr std::uint8_t kNak = 0x15;  // the radio refuses the frame
    // The NAK must stand alone: {0x15} is Refused, {0x15, 0x06} is Unreadable. LinkLost cannot
    // come from here, since bytes don't show it; the caller has to supply it.
    return bytes.size() == 1 && bytes[0] == kNak ? CloneFailure::Refused : CloneFailure::Unreadable;
}

Message CloneFailureMessage(CloneDirection direction, CloneFailure failure, int rowsMoved,
                            const DisplayLocale& locale) {
    // The values are positional, so they depend on Message declaring text, title, buttons and icon
    // in this order.
    return Message{CloneFailureText(direction, failure, rowsMoved, locale.language),
                   std::string(Text(Word::Error, locale.language)), Buttons::Ok, Icon::Warning};
}

Message PortErrorMessage(const std::string& platformText) {
    Message m;
    m.text = platformText;
    // No locale reaches this function, so the title is fixed and stays English.
    m.title = "Error";
    m.buttons = Buttons::Ok;
    m.icon = Icon::Warning;
    return m;
}

}  // namespace velquor
