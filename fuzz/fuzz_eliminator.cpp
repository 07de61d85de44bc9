// SPDX-License-Identifier: GPL-3.0-or-later
// The codec on any bytes: encoding must match the plain one-position-at-a-time pass byte for
// byte and expand back exactly; expanding arbitrary bytes must fail cleanly or succeed, nothing
// else.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "files/eliminator.h"
#include "tests/eliminator/plain_pass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velquor;
    const ByteBuffer input(data, data + size);

    ByteBuffer buffer = input;
    const bool encoded = EliminatorEncode(buffer);
    const std::optional<ByteBuffer> expected = PlainEncode(input);
    if (encoded != expected.has_value()) __builtin_trap();
    if (encoded) {
        if (buffer != *expected) __builtin_trap();
        if (!EliminatorDecode(buffer) || buffer != input) __builtin_trap();
    }

    ByteBuffer arbitrary = input;
    // A pass never expands past the limit; with no pass the input just loses its last byte.
    if (EliminatorDecode(arbitrary) && arbitrary.size() > std::max(MaxExpandedSize, size))
        __builtin_trap();
    return 0;
}
