// SPDX-License-Identifier: GPL-3.0-or-later
// Writes image/cp936_table.cpp, the code page 936 (GBK) table of the embedded messages, from
// glibc's CP936 converter. Run by hand through scripts/make-cp936-table.sh; its output is kept in
// the tree, so every system (Linux, Windows, WebAssembly) reads and writes messages with the same
// table and none depends on a converter of its own.
//
// Before it writes anything it checks what the program's codec takes for granted, and stops on
// any surprise: bytes 0x00-0x7F are ASCII, a character takes one byte above ASCII only as 0x80 -
// 0xFF, a two-byte character has a lead 0x81-0xFE and a trail 0x40-0xFE, every character is in
// the basic plane outside the private use area and the surrogates, no two sequences give the
// same character, and the converter's encoder is exactly the inverse of its decoder.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x40, kTrailLast = 0xFE;

[[noreturn]] void Fail(const char* what, unsigned a, unsigned b = 0) {
    std::fprintf(stderr, "cp936_table_generator: %s (%X %X)\n", what, a, b);
    std::exit(1);
}

iconv_t Open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) Fail("the system has no CP936 converter", 0);
    return cd;
}

// The one character that exactly these bytes form.
std::optional<char32_t> Decode(iconv_t cd, const std::vector<std::uint8_t>& bytes) {
    std::vector<char> in(bytes.begin(), bytes.end());
    unsigned char out[16];
    char* inPtr = in.data();
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = in.size(), outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return std::nullopt;
    if (inLeft != 0 || sizeof out - outLeft != 4) return std::nullopt;
    return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
           char32_t(out[3]) << 24;
}

// The bytes of one character; empty when the code page has none.
std::vector<std::uint8_t> Encode(iconv_t cd, char32_t c) {
    char in[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24)};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return {};
    return std::vector<std::uint8_t>(out, out + (sizeof out - outLeft));
}

bool Storable(char32_t c) {
    return c != 0 && c <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF) && !(c >= 0xE000 && c <= 0xF8FF);
}

struct Table {
    char16_t single[128] = {};  // bytes 0x80-0xFF
    char16_t pairs[kLeadLast - kLeadFirst + 1][kTrailLast - kTrailFirst + 1] = {};
    std::map<char32_t, std::vector<std::uint8_t>> byChar;  // every mapping, for the checks
    int doubleByte = 0;
};

void Add(Table& t, const std::vector<std::uint8_t>& bytes, char32_t c) {
    if (!t.byChar.emplace(c, bytes).second) Fail("two sequences give one character", c);
}

void ReadSingleBytes(iconv_t decoder, Table& t) {
    for (unsigned b = 0; b <= 0xFF; ++b) {
        const auto c = Decode(decoder, {std::uint8_t(b)});
        if (b < 0x80) {
            if (c != char32_t(b)) Fail("a byte below 0x80 is not ASCII", b);
            Add(t, {std::uint8_t(b)}, *c);
        } else if (c) {
            if (!Storable(*c)) Fail("a single byte gives a character outside the table", b, *c);
            t.single[b - 0x80] = char16_t(*c);
            Add(t, {std::uint8_t(b)}, *c);
        }
    }
}

void ReadPairs(iconv_t decoder, Table& t) {
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const auto c = Decode(decoder, {std::uint8_t(lead), std::uint8_t(trail)});
            if (!c) continue;
            if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast)
                Fail("a pair outside the lead and trail ranges is a character", lead, trail);
            if (!Storable(*c)) Fail("a pair gives a character outside the table", lead, trail);
            t.pairs[lead - kLeadFirst][trail - kTrailFirst] = char16_t(*c);
            Add(t, {std::uint8_t(lead), std::uint8_t(trail)}, *c);
            ++t.doubleByte;
        }
    }
}

// The encoder must give each character the sequence the decoder read it from, and nothing for
// any other code point: then the inverse of the table is the whole encoder.
void CheckEncoder(iconv_t encoder, const Table& t) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::vector<std::uint8_t> bytes = Encode(encoder, c);
        const auto known = t.byChar.find(c);
        if (known == t.byChar.end() ? !bytes.empty() : bytes != known->second)
            Fail("the encoder is not the inverse of the decoder", c);
    }
}

void Write(const Table& t) {
    std::printf(
        "// SPDX-License-Identifier: GPL-3.0-or-later\n"
        "// Generated by scripts/make-cp936-table.sh from glibc's CP936 converter: do not edit.\n"
        "// %zu characters, %d of them double-byte; 0 marks a sequence that is no character.\n"
        "// clang-format off\n"
        "#include \"image/cp936_table.h\"\n\n"
        "namespace velquor::cp936 {\n\n"
        "const char16_t SingleByte[128] = {\n",
        t.byChar.size(), t.doubleByte);
    for (int row = 0; row < 8; ++row) {
        std::printf("   ");
        for (int k = 0; k < 16; ++k) std::printf(" 0x%04X,", unsigned(t.single[row * 16 + k]));
        std::printf("\n");
    }
    std::printf("};\n\nconst char16_t DoubleByte[LeadCount][TrailCount] = {\n");
    for (int lead = 0; lead <= kLeadLast - kLeadFirst; ++lead) {
        std::printf("    /* %02X */ {", unsigned(lead + kLeadFirst));
        for (int trail = 0; trail <= kTrailLast - kTrailFirst; ++trail)
            std::printf("%s0x%04X", trail ? "," : "", unsigned(t.pairs[lead][trail]));
        std::printf("},\n");
    }
    std::printf("};\n\n}  // namespace velquor::cp936\n");
}

}  // namespace

int main() {
    iconv_t decoder = Open("UTF-32LE", "CP936");
    iconv_t encoder = Open("CP936", "UTF-32LE");
    static Table table;
    ReadSingleBytes(decoder, table);
    ReadPairs(decoder, table);
    CheckEncoder(encoder, table);
    Write(table);
    std::fprintf(stderr, "%zu characters, %d double-byte\n", table.byChar.size(), table.doubleByte);
    iconv_close(decoder);
    iconv_close(encoder);
    return 0;
}
