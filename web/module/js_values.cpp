// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/module/js_values.h"

#include <emscripten/wire.h>

#include <array>
#include <string_view>

namespace velquor::web {

namespace {
// The page's names of the two languages (its lang attribute), in the order of Language: names,
// not words, so they are the same in both languages.
constexpr std::array<std::string_view, 2> kLanguageCodes{"en", "zh"};
}  // namespace

// The match is exact, so "ZH" or "zh-CN" gives English. The code is looked up by the same flag
// LanguageCode uses, which keeps the two functions inverse to each other.
Language LanguageOf(const std::string& code) {
    return code == kLanguageCodes[LanguageFlagOf(Language::Chinese)] ? Language::Chinese
                                                                     : Language::English;
}

std::string LanguageCode(Language language) {
    return std::string(kLanguageCodes[LanguageFlagOf(language)]);
}

val Strings(const std::vector<std::string>& texts) {
    val array = val::array();
    // push changes the JavaScript array in place and keeps the order; the new length it returns is
    // dropped.
    for (const std::string& text : texts) array.call<void>("push", text);
    return array;
}

// The result has its own buffer, so the page may keep it after the bytes behind the span are gone.
val Bytes(std::span<const std::uint8_t> bytes) {
    // A view of the module's memory, copied at once: the memory may move when it grows.
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

std::vector<std::uint8_t> BytesOf(const val& array) {
    // Converts in bulk without checking each element, so the caller must pass numbers from 0 to
    // 255.
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

std::vector<int> IntsOf(const val& array) {
    return emscripten::convertJSArrayToNumberVector<int>(array);
}

const char* StatusName(EditStatus status) {
    // There is no default case, so a compiler can warn when a new status has no name here.
    switch (status) {
        case EditStatus::Done:
            return "done";
        case EditStatus::Unchanged:
            return "unchanged";
        case EditStatus::Locked:
            return "locked";
        case EditStatus::Refused:
            return "refused";
    }
    // Reached only by a value outside the enumeration; it reads as a refusal, not as a success.
    return "refused";
}

val OutcomeObject(const EditOutcome& outcome) {
    val object = val::object();
    object.set("status", StatusName(outcome.status));
    return object;
}

val ChannelEditObject(const ChannelEdit& edit, Language language) {
    // Starts from the plain outcome object, so status is spelled the same for both kinds of
    // result; the later sets add to that same object.
    val object = OutcomeObject(edit);
    object.set("refusal", ChannelEditRefusalText(edit, language));
    object.set("notes", Strings(ChannelEditNoteTexts(edit.notes, language)));
    return object;
}

val CsvMessages(const std::vector<ChannelCsvMessage>& messages, Language language) {
    return Strings(ChannelCsvMessageTexts(messages, language));
}

namespace {
const char* ButtonsName(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return "ok";
        case Buttons::OkCancel:
            return "okCancel";
        case Buttons::YesNoCancel:
            return "yesNoCancel";
        case Buttons::RetryCancel:
            return "retryCancel";
    }
    // A value outside the enumeration still gives the page a box with one button to close it.
    return "ok";
}

const char* IconName(Icon icon) {
    switch (icon) {
        case Icon::None:
            return "none";
        case Icon::Information:
            return "information";
        case Icon::Warning:
            return "warning";
        case Icon::Error:
            return "error";
    }
    return "none";
}
}  // namespace

val MessageObject(const Message& message) {
    val object = val::object();
    object.set("text", message.text);
    object.set("title", message.title);
    object.set("buttons", ButtonsName(message.buttons));
    object.set("icon", IconName(message.icon));
    // Uses the names AnswerNamed reads back, so the page can return this one unchanged as its
    // answer.
    object.set("defaultButton", AnswerName(message.defaultButton));
    // Without a text of its own the property is left out, so the page reads undefined, not an
    // empty label.
    if (!message.yesText.empty()) object.set("yesText", message.yesText);
    if (!message.noText.empty()) object.set("noText", message.noText);
    return object;
}

const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "ok";
        case Answer::Cancel:
            return "cancel";
        case Answer::Yes:
            return "yes";
        case Answer::No:
            return "no";
        case Answer::Retry:
            return "retry";
    }
    return "cancel";
}

Answer AnswerNamed(const std::string& name) {
    // Compares with AnswerName's own output, so each spelling lives in one place. Cancel is
    // missing from the list because it is the fallback; a new answer must be added here as well as
    // in the switch, or its name comes back as Cancel.
    for (const Answer answer : {Answer::Ok, Answer::Yes, Answer::No, Answer::Retry})
        if (name == AnswerName(answer)) return answer;
    return Answer::Cancel;
}

}  // namespace velquor::web
