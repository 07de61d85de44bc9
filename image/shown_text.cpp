// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/shown_text.h"

#include <cstdio>
#include <vector>

namespace velquor {

namespace {

// The length of the valid UTF-8 character at the start of text, or 0 when it starts with a byte
// that begins none (a stray continuation byte, an overlong form, a surrogate, a cut character).
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

std::string Escaped(unsigned char c) {
    switch (c) {
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        default:
            break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    return text;
}

// The name as the pieces a message shows, each one whole: a character of the name, or the escape
// that stands for a byte of it, with the characters it takes on the screen.
struct Piece {
    std::string text;
    std::size_t characters;
};
std::vector<Piece> ShownPieces(std::string_view name) {
    std::vector<Piece> shown;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const std::size_t length = Utf8Length(name.substr(i));
        if (length == 0 || c < 0x20 || c == 0x7F) {
            std::string escape = Escaped(c);
            const std::size_t characters = escape.size();
            shown.push_back({std::move(escape), characters});
            ++i;
            continue;
        }
        shown.push_back({std::string(name.substr(i, length)), 1});
        i += length;
    }
    return shown;
}

}  // namespace

std::string ShownName(std::string_view name) {
    std::string text;
    for (const Piece& piece : ShownPieces(name)) text += piece.text;
    return text;
}

std::string ShownPath(std::string_view path, std::size_t most) {
    const std::vector<Piece> pieces = ShownPieces(path);
    std::size_t total = 0;
    for (const Piece& piece : pieces) total += piece.characters;
    std::string text;
    if (most == 0 || total <= most) {
        for (const Piece& piece : pieces) text += piece.text;
        return text;
    }
    // The end gets the larger share: it holds the file's name. No escape is cut in two.
    const std::size_t headMost = (most - 1) / 3, tailMost = most - 1 - headMost;
    std::size_t used = 0, first = 0;
    for (; first < pieces.size() && used + pieces[first].characters <= headMost; ++first) {
        text += pieces[first].text;
        used += pieces[first].characters;
    }
    std::size_t last = pieces.size();
    used = 0;
    while (last > first && used + pieces[last - 1].characters <= tailMost)
        used += pieces[--last].characters;
    text += "…";
    for (std::size_t i = last; i < pieces.size(); ++i) text += pieces[i].text;
    return text;
}

}  // namespace velquor
