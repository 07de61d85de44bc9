// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the channel grid's editors let a user type. The frequency editor takes digits and a
// decimal separator up to nine characters ("999.99999"); the tone editor takes a CTCSS value
// ("67", "254.1") or a DCS code ("D023N"), with "D" starting a code and "N" or "I" ending one.
// Keys without a character (arrows, Backspace, Delete) and the clipboard keys are not governed
// here: they keep their usual meaning in the editors.
//
// Texts are UTF-16, as the editors hold them, so a length counts what the user sees.

#include <string_view>

namespace velquor {

// The text of an open editor as a key finds it.
struct EditorText {
    std::u16string_view text;
    int selected = 0;  // characters selected, which the typed one replaces
};

// What a typed character does.
enum class KeyRule {
    Take,       // the editor takes the character as typed
    Refuse,     // nothing happens
    TakeUpper,  // the editor takes the character in its capital form ("d" -> "D")
};

// The frequency editor's longest text.
inline constexpr int FrequencyTextLength = 9;

// A character typed on a frequency cell while no editor is open: a digit or a point starts a new
// entry there.
bool StartsFrequencyEntry(char16_t typed);

// A character typed into the frequency editor: ASCII digits, '.' and ',' while the text stays
// within nine characters.
KeyRule FrequencyKey(const EditorText& editor, char16_t typed);

// A character typed into the tone editor: a digit while the value has room (four characters of a
// CTCSS value, three digits after "D"), or over a whole selection; one '.' after one to three
// digits; "D" only over the whole text, starting a code; "N" or "I" ending a code of three digits.
KeyRule ToneKey(const EditorText& editor, char16_t typed);

}  // namespace velquor
