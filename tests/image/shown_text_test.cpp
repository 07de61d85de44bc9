// SPDX-License-Identifier: GPL-3.0-or-later
// Names in messages: escaped like the values of a file, and long paths cut in the middle without
// cutting a character or an escape in two.

#include "image/shown_text.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

TEST(ShownName, EscapesWhatWouldBreakALineOrATerminal) {
    const struct {
        std::string name, shown;
    } cases[] = {
        {"club.csv", "club.csv"},
        {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"bell\x07 esc\x1b[2J del\x7f", "bell\\x07 esc\\x1B[2J del\\x7F"},
        {"频道 plan ü", "频道 plan ü"},  // whole characters stay
        {"bad\xff"
         "byte",
         "bad\\xFFbyte"},                                         // no UTF-8 at all
        {"cut\xe4\xb8", "cut\\xE4\\xB8"},                         // a character cut short
        {"\xc0\xaf overlong", "\\xC0\\xAF overlong"},             // an overlong '/'
        {"\xed\xa0\x80 surrogate", "\\xED\\xA0\\x80 surrogate"},  // no surrogates in UTF-8
        {"back\\slash", "back\\slash"},                           // shown as it is
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

// The number of characters (not bytes) a text shows.
std::size_t Characters(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(ShownPath, ALongPathKeepsItsStartAndItsFileName) {
    const std::string folder = "/home/user/" + std::string(300, 'd') + "/";
    const std::string shown = ShownPath(folder + "radio.tw");
    EXPECT_EQ(Characters(shown), ShownPathMost);
    EXPECT_EQ(shown.rfind("/home/user/", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("/radio.tw")) << shown;
    EXPECT_NE(shown.find("d…d"), std::string::npos) << shown;

    // Up to the limit a path is whole; one character more and it is cut.
    const std::string exact(ShownPathMost, 'x');
    EXPECT_EQ(ShownPath(exact), exact);
    EXPECT_EQ(Characters(ShownPath(exact + "y")), ShownPathMost);
    EXPECT_TRUE(ShownPath(exact + "y").ends_with("xy"));
}

TEST(ShownPath, CutsNeitherACharacterNorAnEscape) {
    // Three-byte characters and four-character escapes around the cut: every piece left is whole.
    std::string path;
    for (int i = 0; i < 40; ++i) path += "频\x01";
    const std::string shown = ShownPath(path, 21);
    EXPECT_LE(Characters(shown), 21u);
    EXPECT_EQ(shown, "频\\x01频…\\x01频\\x01频\\x01");
    // Escaped, a short path may grow past the limit and is then cut like a long one.
    EXPECT_EQ(ShownPath(std::string(10, '\n'), 9), "\\n…\\n\\n\\n");
}

}  // namespace
}  // namespace velquor
