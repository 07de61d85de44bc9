// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain JavaScript values the module hands a page and takes from it: objects, arrays of
// strings and numbers, Uint8Array for bytes, "en" and "zh" for the two languages. Every result of
// the document and the clone engine leaves the module as one of these, never as a C++ object the
// page would have to free.

#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/edit_outcomes.h"
#include "image/channel_csv_message.h"
#include "image/channel_edit_notes.h"
#include "image/display_locale.h"
#include "platform/prompts.h"

namespace velquor::web {

using emscripten::val;

// "zh" is Chinese; any other text English.
Language LanguageOf(const std::string& code);
std::string LanguageCode(Language language);

val Strings(const std::vector<std::string>& texts);
// A new Uint8Array holding a copy of the bytes.
val Bytes(std::span<const std::uint8_t> bytes);
// The bytes of a Uint8Array (or any array of numbers).
std::vector<std::uint8_t> BytesOf(const val& array);
std::vector<int> IntsOf(const val& array);

// "done", "unchanged", "locked" or "refused".
const char* StatusName(EditStatus status);
// { status } of an outcome.
val OutcomeObject(const EditOutcome& outcome);
// { status, refusal (the text the window shows, or ""), notes: [...] } of a command over channels.
val ChannelEditObject(const ChannelEdit& edit, Language language);
// The texts of CSV messages as the window lists them (at most 20 and one line for the rest).
val CsvMessages(const std::vector<ChannelCsvMessage>& messages, Language language);

// A message box as an object: { text, title, buttons, icon, defaultButton }, its buttons and
// answers named as the Answer enumeration names them ("ok", "retryCancel", "retry", ...).
val MessageObject(const Message& message);
const char* AnswerName(Answer answer);
// The answer a button name stands for; Cancel for any name it does not know.
Answer AnswerNamed(const std::string& name);

}  // namespace velquor::web
