// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's side of the clone protocol, as a virtual radio speaks it: 8192 bytes of memory, an
// incremental parser that takes the line's bytes in any pieces, and the answers, with faults to
// inject. Time and the line itself belong to the caller (the pseudo-terminal loop of the
// velquor-radio-sim tool, or a test's fake port).
//
// What the radio understands:
//   "PROGK37"            -> 06, programming mode on
//   02                   -> identification block: memory row 130 bytes 0..10 (model, band
//                           limits at 6..9, channel count)
//   06                   -> 06
//   R addrH addrL len    -> W addrH addrL len + len bytes of memory
//   W addrH addrL len .. -> 06 once the len data bytes have arrived; memory written
//   E                    -> no answer, programming mode off
// Outside programming mode everything but "PROGK37" is ignored.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "image/memory_image.h"

namespace velquor::sim {

using Bytes = std::vector<std::uint8_t>;

// Faults by frame number: the first frame the radio takes is frame 1.
struct RadioFaults {
    std::set<int> silent;          // not heard at all: no answer, no effect
    std::set<int> junk;            // not understood: answered with JunkReply, no effect
    std::map<int, int> split;      // answered in two halves, the second after a gap of ms
    std::map<int, Bytes> replace;  // answered with exactly these bytes, no effect
    int strayReplies = 0;          // stray bytes before each acknowledge of "PROGK37"
    int strayGapMs = 5;            // gap before each stray byte and before the acknowledge
    int hangUpAt = 0;              // the line goes dead when this frame arrives (0: never)
};

inline constexpr std::uint8_t StrayByte = 0x00;
inline const Bytes JunkReply{0x15, 0x3F, 0x15};

// One piece of an answer: bytes that go out after a gap (beyond the line's own pace).
struct ReplyPart {
    int gapMs = 0;
    Bytes bytes;
};

enum class FrameKind { ProgrammingMode, Identify, Acknowledge, Read, Write, End };

struct RadioEvent {
    int number = 0;  // frame number
    FrameKind kind = FrameKind::Acknowledge;
    int address = 0;  // R and W
    int length = 0;
    std::vector<ReplyPart> reply;  // empty: silence
    bool hangUp = false;
    std::string describe() const;
};

struct RadioCounters {
    int frames = 0;
    int reads = 0;
    int writes = 0;
    int ends = 0;
    std::size_t bytesIn = 0;
    std::size_t bytesOut = 0;
};

class VirtualRadio {
public:
    explicit VirtualRadio(const MemoryImage& memory, RadioFaults faults = {});

    // Takes bytes as they come off the line; returns one event per frame they complete.
    std::vector<RadioEvent> feed(std::span<const std::uint8_t> bytes);

    // Forgets the start of a frame whose rest never came; the line loop calls it after a pause.
    void dropPartialFrame() { buffer_.clear(); }
    bool midFrame() const { return !buffer_.empty(); }

    const MemoryImage& memory() const { return memory_; }
    bool programming() const { return programming_; }
    const RadioCounters& counters() const { return counters_; }
    bool hungUp() const { return hungUp_; }

private:
    enum class Parse { NeedMore, Frame, Skip };
    // The frame at the start of b: how many bytes it takes, or that more must come, or that its
    // first byte means nothing here.
    Parse parseOne(std::span<const std::uint8_t> b, RadioEvent& event, std::size_t& used) const;
    void answer(RadioEvent& event, std::span<const std::uint8_t> frame);
    bool faultAnswer(RadioEvent& event);
    bool frameAnswer(RadioEvent& event, std::span<const std::uint8_t> frame, Bytes& reply);

    MemoryImage memory_;
    RadioFaults faults_;
    Bytes buffer_;
    bool programming_ = false;
    bool hungUp_ = false;
    RadioCounters counters_;
};

}  // namespace velquor::sim
