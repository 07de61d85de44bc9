// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/texts.h"

#include <array>
#include <utility>

#include "image/catalogue.h"

namespace velquor {

namespace {
// The numbered texts: the English text at each number, the Chinese one at the number + 1000.
constexpr std::array<std::pair<int, Word>, 10> kNumbered{{
    {text_id::EmbeddedMessage, Word::EmbeddedMessage},
    {text_id::Close, Word::Close},
    {text_id::NoTone, Word::NoTone},
    {text_id::Ok, Word::Ok},
    {text_id::IncorrectFileType, Word::IncorrectFileType},
    {text_id::FileModified, Word::FileModified},
    {text_id::AllDataCleared, Word::AllDataCleared},
    {text_id::Alert, Word::Alert},
    {text_id::FrequencyOutOfRange, Word::FrequencyOutOfRange},
    {text_id::Caution, Word::Caution},
}};
}  // namespace

std::string_view ResourceString(int number) {
    for (const auto& [id, word] : kNumbered) {
        if (number == id) return Text(word, Language::English);
        if (number == id + 1000) return Text(word, Language::Chinese);
    }
    return {};
}

std::string_view ResourceText(int id, Language language) {
    return ResourceString(id + 1000 * LanguageFlagOf(language));
}

}  // namespace velquor
