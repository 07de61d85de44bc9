// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/catalogue.h"

#include <array>
#include <utility>

#include <cstddef>

namespace velquor {

namespace {
// Answers every text lookup from one constant table, built from the same word list as the Word
// enum. A word's value is therefore its index in the table, which Text relies on; both forms of
// Fill and NumberedText get their texts through it. WordNamed searches the table by entry name
// instead.
constexpr WordEntry kEntries[] = {
#define VELQUOR_WORD_ENTRY(name, english, chinese) {Word::name, #name, english, chinese},
    VELQUOR_WORDS(VELQUOR_WORD_ENTRY)
#undef VELQUOR_WORD_ENTRY
};

// Text indexes the table without a check, so an entry out of place would show the wrong word; the
// assertion below stops the build instead.
constexpr bool InWordOrder() {
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        if (static_cast<std::size_t>(kEntries[i].word) != i) return false;
    return true;
}
static_assert(InWordOrder(), "the entries follow the order of Word");
}  // namespace

std::span<const WordEntry> WordEntries() {
    return kEntries;
}

std::string_view Text(Word word, Language language) {
    const WordEntry& entry = kEntries[static_cast<std::size_t>(word)];
    return language == Language::Chinese ? entry.chinese : entry.english;
}

std::string Fill(Word word, Language language, std::string_view value) {
    std::string text(Text(word, language));
    // Only the first "%1" is replaced, and a text without one comes back unchanged.
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string Fill(Word word, Language language, std::initializer_list<std::string_view> values) {
    const std::string_view pattern = Text(word, language);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto place = static_cast<std::size_t>(next - '1');
        // Scanning the pattern and not the result keeps inserted values from being read as places.
        // "%2" gives place 1, the second value, so a translation may use the values in another
        // order. A place without a value stays in the text as written.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && place < values.size()) {
            text += values.begin()[place];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// Matches the identifier in the word list exactly, case included, not the text shown.
std::optional<Word> WordNamed(std::string_view name) {
    for (const WordEntry& entry : kEntries)
        if (entry.name == name) return entry.word;
    return std::nullopt;
}

namespace {
// The numbered texts: the English text at each number, the Chinese one at the number + 1000.
constexpr std::array<std::pair<int, Word>, 10> kNumbered{{
    {1107, Word::EmbeddedMessage},
    {1135, Word::Close},
    {1137, Word::NoTone},
    {1156, Word::Ok},
    {1319, Word::IncorrectFileType},
    {1320, Word::FileModified},
    {1322, Word::AllDataCleared},
    {1495, Word::Alert},
    {1654, Word::FrequencyOutOfRange},
    {1655, Word::Caution},
}};
}  // namespace

std::string_view NumberedText(int number) {
    for (const auto& [id, word] : kNumbered) {
        if (number == id) return Text(word, Language::English);
        // 2137 is 1137 + 1000 and gives the Chinese text of NoTone. No id may equal another plus
        // 1000, or the earlier row would win.
        if (number == id + 1000) return Text(word, Language::Chinese);
    }
    return {};
}

}  // namespace velquor
