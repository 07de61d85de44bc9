// SPDX-License-Identifier: GPL-3.0-or-later
// The key rules of the channel grid's frequency and tone editors.

#include "image/channel_entry_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace velquor {
namespace {

struct KeyCase {
    std::u16string text;
    int selected;
    char16_t typed;
    KeyRule rule;
};

std::string Describe(const KeyCase& c) {
    std::string s;
    for (char16_t ch : c.text) s += ch < 128 ? static_cast<char>(ch) : '?';
    return "\"" + s + "\" selected " + std::to_string(c.selected) + " typed " +
           (c.typed < 128 ? std::string(1, static_cast<char>(c.typed)) : std::string("?"));
}

TEST(ChannelEntryKeys, FrequencyEditorTakesDigitsAndSeparatorsUpToNineCharacters) {
    const KeyCase cases[] = {
        {u"", 0, u'4', KeyRule::Take},
        {u"446", 0, u'.', KeyRule::Take},
        {u"446", 0, u',', KeyRule::Take},       // the separator of a comma locale
        {u"446.0062", 0, u'5', KeyRule::Take},  // the ninth character
        {u"446.00625", 0, u'1', KeyRule::Refuse},
        {u"446.00625", 9, u'1', KeyRule::Take},  // over the whole text
        {u"446.00625", 1, u'1', KeyRule::Take},  // over one selected character
        {u"446", 0, u'x', KeyRule::Refuse},
        {u"446", 0, u'-', KeyRule::Refuse},
        {u"446", 0, u'\uFF14', KeyRule::Refuse},  // a full-width four
        {u"446", 0, u'\u0664', KeyRule::Refuse},  // an Arabic-Indic four
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(FrequencyKey({c.text, c.selected}, c.typed), c.rule) << Describe(c);
}

TEST(ChannelEntryKeys, ADigitOrAPointStartsAFrequencyEntry) {
    for (char16_t ch : {u'0', u'4', u'9', u'.'}) EXPECT_TRUE(StartsFrequencyEntry(ch)) << char(ch);
    for (char16_t ch : {u',', u'x', u'D', u' ', u'\uFF14'}) EXPECT_FALSE(StartsFrequencyEntry(ch));
}

TEST(ChannelEntryKeys, ToneEditorTakesAValueOrACode) {
    const KeyCase cases[] = {
        // CTCSS values: five characters at most, one point after one to three digits.
        {u"", 0, u'6', KeyRule::Take},
        {u"67", 0, u'.', KeyRule::Take},
        {u"254.", 0, u'1', KeyRule::Take},
        {u"254.1", 0, u'2', KeyRule::Refuse},
        {u"254.1", 5, u'2', KeyRule::Take},  // over the whole text
        {u"", 0, u'.', KeyRule::Refuse},
        {u"2541", 0, u'.', KeyRule::Refuse},
        {u"67.", 0, u'.', KeyRule::Refuse},
        // DCS codes: "D" starts one over the whole text, three digits, then N or I.
        {u"67.0", 4, u'd', KeyRule::TakeUpper},
        {u"\u65E0", 1, u'D', KeyRule::TakeUpper},  // over the no-tone word
        {u"67", 0, u'D', KeyRule::Refuse},
        {u"D02", 0, u'3', KeyRule::Take},
        {u"D023", 0, u'4', KeyRule::Refuse},
        {u"D023", 0, u'n', KeyRule::TakeUpper},
        {u"D023", 0, u'I', KeyRule::TakeUpper},
        {u"D02", 0, u'N', KeyRule::Refuse},
        {u"67", 0, u'N', KeyRule::Refuse},
        {u"D023", 0, u'.', KeyRule::Refuse},
        {u"67", 0, u'x', KeyRule::Refuse},
        {u"6", 0, u'\uFF17', KeyRule::Refuse},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(ToneKey({c.text, c.selected}, c.typed), c.rule) << Describe(c);
}

}  // namespace
}  // namespace velquor
