// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name of one step of the document's history, worded from the catalogue whenever it is shown:
// the Edit menu names the step it would undo or redo in the language in force at that moment, so
// a switch of language names the steps made before it in the new language too.

#include <functional>
#include <string>
#include <utility>

#include "image/catalogue.h"
#include "image/display_locale.h"

namespace velquor {

class StepName {
public:
    StepName() = default;
    // A step named by one word of the catalogue ("Paste", "Sort by frequency").
    explicit StepName(Word word)
        : words_([word](Language language) { return std::string(Text(word, language)); }) {}
    // A step whose name is worded per language ("Set Power", "Channel plan PMR446"); words keeps
    // by value whatever it needs.
    explicit StepName(std::function<std::string(Language)> words) : words_(std::move(words)) {}

    std::string in(Language language) const { return words_ ? words_(language) : std::string(); }

private:
    std::function<std::string(Language)> words_;
};

inline StepName NameOf(Word word) {
    return StepName(word);
}

template <typename Words>
StepName NameOf(Words words) {
    return StepName(std::function<std::string(Language)>(
        [words](Language language) { return std::string(words(language)); }));
}

}  // namespace velquor
