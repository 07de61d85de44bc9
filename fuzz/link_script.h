// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input of fuzz_clone_run, read as a script of the radio's side of a clone run. The fuzz target
// reads it; make_link_corpus writes recorded runs in it.
//
// Header, six bytes:
//   0  bit 0: write (else read); bit 1: Chinese texts; bits 2-3: the document's band (BandTable
//      index); bits 4-5: the radio's band limits: 0 the document's, 1 BandTable[byte 2 % 4],
//      2 erased memory (FF FF FF FF), 3 bytes 2..5 as they are
//   1  bit 0: the port does not open at the first start (cmdOK is pressed again);
//      bit 1: opening it again after a lost line fails;
//      bit 2: questions are answered after ask() has returned (as a page's dialog), not from
//             inside it (as a modal box); bit 3: the port opens (or fails) 20 ms after it is asked
//   2..5  radio band bytes (see byte 0)
//
// Then one record for every frame the run sends, in the order sent: what the radio does about it.
//   byte c:
//     bits 0-1  what comes back: 0 the radio's own answer, 1 literal bytes (a length byte, then
//               the bytes), 2 the radio's answer damaged (Mutation below), 3 nothing
//     bits 2-3  the answer arrives in 1 + n pieces; n cut bytes follow
//     bits 4-5  timing of the first piece and the gaps between pieces:
//               0: 2 ms, gaps 1 ms; 1: a byte each (0..255 ms); 2: a byte x 4 each (0..1020 ms,
//               around and past the 300 ms reply timer); 3: 296..304 ms, gaps a byte each
//     bits 6-7  something more: 0 nothing; 1 unasked bytes (a delay byte, a length byte, the
//               bytes); 2 the line goes dead after a delay byte in ms; 3 the user closes the
//               window after a delay byte x 4 ms
// A question of the run takes one byte: bit 0 set answers Retry (or OK), clear Cancel; bits 1-7
// x 8 ms is how long the user takes, while the line goes on delivering what is under way. With
// answers after ask() has returned, the user may also close the window meanwhile.
//
// A script that has run out reads as zero bytes: the radio answers every frame correctly after
// 2 ms and the user cancels, so every run ends.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquor::fuzz {

inline constexpr std::size_t HeaderSize = 6;

namespace header {
inline constexpr std::uint8_t Write = 0x01;
inline constexpr std::uint8_t Chinese = 0x02;
inline constexpr int DocumentBandShift = 2;
inline constexpr int RadioBandShift = 4;
inline constexpr std::uint8_t RadioBandSame = 0, RadioBandTable = 1, RadioBandErased = 2,
                              RadioBandRaw = 3;
inline constexpr std::uint8_t FirstOpenFails = 0x01;
inline constexpr std::uint8_t ReopenFails = 0x02;
inline constexpr std::uint8_t AnswersLater = 0x04;
inline constexpr std::uint8_t PortOpensLater = 0x08;
inline constexpr long PortOpenDelayMs = 20;
}  // namespace header

namespace record {
inline constexpr std::uint8_t Radio = 0, Literal = 1, Damaged = 2, Nothing = 3;
inline constexpr std::uint8_t Source(std::uint8_t c) { return c & 3; }
inline constexpr int Pieces(std::uint8_t c) { return 1 + ((c >> 2) & 3); }
inline constexpr std::uint8_t Timing(std::uint8_t c) { return (c >> 4) & 3; }
inline constexpr std::uint8_t TimingQuick = 0, TimingBytes = 1, TimingLong = 2,
                              TimingAtTimeout = 3;
inline constexpr std::uint8_t Extra(std::uint8_t c) { return (c >> 6) & 3; }
inline constexpr std::uint8_t ExtraNone = 0, ExtraUnasked = 1, ExtraLineDies = 2,
                              ExtraUserCloses = 3;
inline constexpr std::uint8_t Make(std::uint8_t source, int pieces = 1,
                                   std::uint8_t timing = TimingQuick,
                                   std::uint8_t extra = ExtraNone) {
    return static_cast<std::uint8_t>(source | (pieces - 1) << 2 | timing << 4 | extra << 6);
}
}  // namespace record

// Mutation of the radio's answer: a byte m, then a position byte and a value byte.
//   m % 4 = 0: the byte at the position flips the bits of (value | 1)
//           1: the answer is cut to position % length bytes
//           2: value % 8 + 1 more bytes follow, taken from the script
//           3: the byte at the position becomes value

class ScriptReader {
public:
    ScriptReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::vector<std::uint8_t> bytes(std::size_t n) {
        std::vector<std::uint8_t> out;
        while (n-- > 0 && at_ < size_) out.push_back(data_[at_++]);
        return out;
    }
    bool exhausted() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace velquor::fuzz
