// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_entry_keys.h"

namespace velquor {

namespace {
// The radio's digits are "0" to "9"; full-width and other scripts' digits are no digits here.
bool IsAsciiDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}
}  // namespace

bool StartsFrequencyEntry(char16_t typed) {
    return IsAsciiDigit(typed) || typed == u'.';
}

KeyRule FrequencyKey(const EditorText& editor, char16_t typed) {
    if (!(IsAsciiDigit(typed) || typed == u'.' || typed == u',')) return KeyRule::Refuse;
    // The typed character replaces the selection, so a full nine-character text with two
    // characters selected comes to 9 - 2 + 1 = 8 and is taken, while with nothing selected it
    // comes to 10 and is refused.
    const auto afterTyping = static_cast<int>(editor.text.size()) - editor.selected + 1;
    return afterTyping > FrequencyTextLength ? KeyRule::Refuse : KeyRule::Take;
}

KeyRule ToneKey(const EditorText& editor, char16_t typed) {
    const auto length = static_cast<int>(editor.text.size());
    // An empty editor counts as wholly selected (0 == 0), which is how a "D" or a first digit gets
    // in.
    const bool allSelected = editor.selected == length;
    const bool dCode = !editor.text.empty() && editor.text.front() == u'D';
    if (IsAsciiDigit(typed)) {
        // Without a whole selection only the present length counts: "D02" takes one more digit and
        // "D023" none, "254." takes one and "254.1" none.
        const bool room = allSelected || (dCode && length < 4) || (!dCode && length < 5);
        return room ? KeyRule::Take : KeyRule::Refuse;
    }
    if (typed == u'.') {
        const bool hasDot = editor.text.find(u'.') != std::u16string_view::npos;
        return length >= 1 && length <= 3 && !hasDot ? KeyRule::Take : KeyRule::Refuse;
    }
    if (typed == u'd' || typed == u'D') return allSelected ? KeyRule::TakeUpper : KeyRule::Refuse;
    // Length 4 means "D" and three digits, so "D023" accepts the ending and "D02" does not.
    if (typed == u'n' || typed == u'i' || typed == u'N' || typed == u'I')
        return dCode && length == 4 ? KeyRule::TakeUpper : KeyRule::Refuse;
    return KeyRule::Refuse;
}

}  // namespace velquor
