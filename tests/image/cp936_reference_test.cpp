// SPDX-License-Identifier: GPL-3.0-or-later
// The generated code page 936 table against the system's own converter (glibc's iconv, or the
// Windows code page API under Wine): every one- and two-byte sequence reads the same, and every
// code point the converter takes writes the same. The table was taken from glibc once; this is
// what shows it still is that table, and that Windows' code page agrees with it.

#include "tests/image/cp936_reference.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "image/cp936_codec.h"

namespace velquor {
namespace {

std::string Show(const std::optional<char32_t>& c) {
    if (!c) return "nothing";
    std::ostringstream text;
    text << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
         << std::uint32_t(*c);
    return text.str();
}

class Cp936Reference : public testing::Test {
protected:
    void SetUp() override {
        // A system meant to have the converter must have it: a missing one fails, never skips.
        ASSERT_STRNE(reference::Cp936ConverterName(), "") << "the system has no CP936 converter";
    }
};

TEST_F(Cp936Reference, EveryOneAndTwoByteSequenceReadsAsTheSystemReadsIt) {
    int characters = 0, differences = 0;
    for (int first = 0; first <= 0xFF; ++first) {
        const std::uint8_t one[1] = {std::uint8_t(first)};
        const auto single = Cp936Decode(one, 1);
        EXPECT_EQ(Show(single), Show(reference::Cp936Decode(one, 1))) << std::hex << first;
        characters += single.has_value();
        for (int second = 0; second <= 0xFF && differences < 20; ++second) {
            const std::uint8_t two[2] = {std::uint8_t(first), std::uint8_t(second)};
            const auto pair = Cp936Decode(two, 2);
            const auto system = reference::Cp936Decode(two, 2);
            characters += pair.has_value();
            if (pair == system) continue;
            ++differences;
            ADD_FAILURE() << std::hex << first << " " << second << ": the table reads "
                          << Show(pair) << ", " << reference::Cp936ConverterName() << " "
                          << Show(system);
        }
    }
    // 128 ASCII bytes, the euro sign and GBK's 21,791 double-byte characters.
    EXPECT_EQ(characters, 21920);
}

TEST_F(Cp936Reference, EveryCodePointWritesAsTheSystemWritesIt) {
    int characters = 0, differences = 0;
    for (char32_t c = 0; c <= reference::Cp936LastCodePoint() && differences < 20; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are no characters
        std::uint8_t table[2] = {}, system[2] = {};
        const int n = Cp936Encode(c, table);
        const int m = reference::Cp936Encode(c, system);
        characters += n > 0;
        if (n == m && (n < 1 || table[0] == system[0]) && (n < 2 || table[1] == system[1]))
            continue;
        ++differences;
        ADD_FAILURE() << Show(c) << ": the table writes " << n << " bytes " << std::hex
                      << int(table[0]) << " " << int(table[1]) << ", "
                      << reference::Cp936ConverterName() << " " << std::dec << m << " bytes "
                      << std::hex << int(system[0]) << " " << int(system[1]);
    }
    EXPECT_EQ(characters, 21920);
}

}  // namespace
}  // namespace velquor
