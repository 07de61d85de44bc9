// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual radio's incremental frame parser on any line bytes, cut anywhere.
//
// Input: six header bytes choose the faults (frame numbers for silent, junk, split, replaced and
// hang-up, 0 for none; the stray count and gap), then chunks: a byte c, then c & 0x7F bytes of the
// line. c & 0x80 means the line paused before the chunk: the radio forgets a frame begun.
//
// The same bytes go to three radios: in the fuzzer's chunks, whole between pauses, and one byte at
// a time, as the pseudo-terminal loop feeds them. They must hear the same frames, answer the same
// and end with the same memory. The one fed byte by byte is also checked against a plain model of
// the radio's memory: every W frame lands at its address and nowhere else, every R frame and
// identify request is answered from the memory as it is then, and every answer has the length of
// its kind.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "link/clone_frames.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace {

using namespace velquor;
using sim::Bytes;
using sim::FrameKind;

[[noreturn]] void Violated(const char* what) {
    std::fprintf(stderr, "radio parser property violated: %s\n", what);
    __builtin_trap();
}
#define EXPECT_THAT(condition, what) \
    do {                             \
        if (!(condition)) Violated(what); \
    } while (0)

MemoryImage Memory() {
    MemoryImage m;
    for (int i = 0; i < MemoryImage::Size; ++i)
        m.bytes()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 13 + (i >> 8));
    return m;
}

struct Chunk {
    bool pauseBefore;
    Bytes bytes;
};

bool SameEvent(const sim::RadioEvent& a, const sim::RadioEvent& b) {
    if (a.number != b.number || a.kind != b.kind || a.hangUp != b.hangUp) return false;
    if (a.kind == FrameKind::Read || a.kind == FrameKind::Write)
        if (a.address != b.address || a.length != b.length) return false;
    if (a.reply.size() != b.reply.size()) return false;
    for (std::size_t i = 0; i < a.reply.size(); ++i)
        if (a.reply[i].gapMs != b.reply[i].gapMs || a.reply[i].bytes != b.reply[i].bytes)
            return false;
    return true;
}

Bytes Joined(const sim::RadioEvent& e) {
    Bytes all;
    for (const auto& part : e.reply) all.insert(all.end(), part.bytes.begin(), part.bytes.end());
    return all;
}

// The plain model: the memory the radio should hold, and what an unfaulted frame is answered with.
class Model {
public:
    Model(const MemoryImage& memory, const sim::RadioFaults& faults)
        : memory_(memory), faults_(faults) {}

    // `frame` is the frame's bytes as they came off the line.
    void check(const sim::RadioEvent& e, const Bytes& frame) {
        const int n = e.number;
        if (e.hangUp) {
            EXPECT_THAT(n == faults_.hangUpAt && e.reply.empty(), "a hang-up at another frame");
            return;
        }
        EXPECT_THAT(n != faults_.hangUpAt, "no hang-up at the hang-up frame");
        const Bytes reply = Joined(e);
        if (faults_.silent.contains(n)) {
            EXPECT_THAT(e.reply.empty(), "a silent frame was answered");
            return;
        }
        if (faults_.junk.contains(n)) {
            EXPECT_THAT(reply == sim::JunkReply, "junk fault, other answer");
            return;
        }
        if (const auto r = faults_.replace.find(n); r != faults_.replace.end()) {
            EXPECT_THAT(reply == r->second, "replaced answer, other bytes");
            return;
        }
        // A split cuts the data answers; the programming command's answer has its own pieces.
        const bool data = e.kind == FrameKind::Identify || e.kind == FrameKind::Read;
        if (data && faults_.split.contains(n) && reply.size() > 1)
            EXPECT_THAT(e.reply.size() == 2 && e.reply[1].gapMs == faults_.split.at(n),
                        "a split answer not in two pieces");
        Bytes expected;
        switch (e.kind) {
            case FrameKind::ProgrammingMode:
                EXPECT_THAT(frame == ProgrammingModeCommand(), "PROGK37 from other bytes");
                expected.assign(static_cast<std::size_t>(faults_.strayReplies), sim::StrayByte);
                expected.push_back(wire::Acknowledge);
                break;
            case FrameKind::Identify: {
                EXPECT_THAT(frame == Bytes{wire::IdentifyRequest}, "identify from other bytes");
                const auto row = memory_.row(rows::ModelInfo);
                expected.assign(row.begin(), row.begin() + wire::IdentifyBlockSize);
                break;
            }
            case FrameKind::Acknowledge:
                EXPECT_THAT(frame == Bytes{wire::Acknowledge}, "acknowledge from other bytes");
                expected = {wire::Acknowledge};
                break;
            case FrameKind::End:
                EXPECT_THAT(frame == Bytes{wire::End}, "E from other bytes");
                break;
            case FrameKind::Read:
            case FrameKind::Write: {
                const bool read = e.kind == FrameKind::Read;
                EXPECT_THAT(frame.size() == (read ? 4u : 4u + static_cast<std::size_t>(e.length)) &&
                                frame[0] == (read ? wire::Read : wire::Write) &&
                                e.address == (frame[1] << 8 | frame[2]) && e.length == frame[3],
                            "R or W frame read from other bytes");
                if (e.address + e.length > MemoryImage::Size) break;  // no such memory: silence
                if (read) {
                    expected = {wire::Write, frame[1], frame[2], frame[3]};
                    for (int i = 0; i < e.length; ++i)
                        expected.push_back(memory_.bytes()[static_cast<std::size_t>(e.address + i)]);
                } else {
                    for (int i = 0; i < e.length; ++i)
                        memory_.bytes()[static_cast<std::size_t>(e.address + i)] =
                            frame[4 + static_cast<std::size_t>(i)];
                    expected = {wire::Acknowledge};
                }
                break;
            }
        }
        EXPECT_THAT(reply == expected, "an answer other than the frame's");
    }

    const MemoryImage& memory() const { return memory_; }

private:
    MemoryImage memory_;
    const sim::RadioFaults& faults_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };

    sim::RadioFaults faults;
    if (const int n = next()) faults.silent.insert(n);
    if (const int n = next()) faults.junk.insert(n);
    if (const int n = next()) faults.split[n] = 40;
    if (const int n = next()) faults.replace[n] = {0x06, 0x06};
    faults.hangUpAt = next();
    const std::uint8_t stray = next();
    faults.strayReplies = stray & 3;
    faults.strayGapMs = stray >> 2;

    std::vector<Chunk> chunks;
    while (at < size) {
        const std::uint8_t c = next();
        Chunk chunk{(c & 0x80) != 0, {}};
        for (int i = 0; i < (c & 0x7F) && at < size; ++i) chunk.bytes.push_back(next());
        chunks.push_back(std::move(chunk));
    }

    const MemoryImage memory = Memory();
    sim::VirtualRadio cut(memory, faults), whole(memory, faults), single(memory, faults);
    std::vector<sim::RadioEvent> cutEvents, wholeEvents, singleEvents;
    auto take = [](std::vector<sim::RadioEvent>& into, std::vector<sim::RadioEvent> events) {
        for (auto& e : events) into.push_back(std::move(e));
    };

    Model model(memory, faults);
    Bytes segment;  // whole's bytes since the last pause
    Bytes line;     // single's bytes since the last pause
    std::size_t fed = 0;
    for (const Chunk& chunk : chunks) {
        if (chunk.pauseBefore) {
            take(wholeEvents, whole.feed(segment));
            segment.clear();
            cut.dropPartialFrame();
            whole.dropPartialFrame();
            single.dropPartialFrame();
            line.clear();
        }
        take(cutEvents, cut.feed(chunk.bytes));
        segment.insert(segment.end(), chunk.bytes.begin(), chunk.bytes.end());
        for (const std::uint8_t b : chunk.bytes) {
            line.push_back(b);
            ++fed;
            const bool hungUpBefore = single.hungUp();
            const auto events = single.feed({&b, 1});
            if (hungUpBefore) EXPECT_THAT(events.empty(), "frames after the hang-up");
            // Fed a byte at a time, a W frame ends with the byte just fed: its bytes are the tail
            // of the line. Every other kind is known from the event alone (a read request can end
            // before the byte just fed, when a false start of PROGK37 is taken apart again).
            for (const auto& e : events) {
                EXPECT_THAT(e.number == static_cast<int>(singleEvents.size()) + 1,
                            "frame numbers not consecutive");
                Bytes frame;
                switch (e.kind) {
                    case FrameKind::Write: {
                        const std::size_t length = 4 + static_cast<std::size_t>(e.length);
                        EXPECT_THAT(line.size() >= length, "a W frame longer than the bytes fed");
                        frame.assign(line.end() - static_cast<std::ptrdiff_t>(length), line.end());
                        break;
                    }
                    case FrameKind::Read:
                        frame = {wire::Read, static_cast<std::uint8_t>(e.address >> 8),
                                 static_cast<std::uint8_t>(e.address & 0xFF),
                                 static_cast<std::uint8_t>(e.length)};
                        break;
                    case FrameKind::ProgrammingMode:
                        frame = ProgrammingModeCommand();
                        break;
                    case FrameKind::Identify:
                        frame = {wire::IdentifyRequest};
                        break;
                    case FrameKind::Acknowledge:
                        frame = {wire::Acknowledge};
                        break;
                    case FrameKind::End:
                        frame = {wire::End};
                        break;
                }
                model.check(e, frame);
                singleEvents.push_back(e);
            }
        }
    }
    take(wholeEvents, whole.feed(segment));

    EXPECT_THAT(cutEvents.size() == singleEvents.size() && wholeEvents.size() == singleEvents.size(),
                "the cut of the bytes changed the frames heard");
    for (std::size_t i = 0; i < singleEvents.size(); ++i)
        EXPECT_THAT(SameEvent(cutEvents[i], singleEvents[i]) && SameEvent(wholeEvents[i], singleEvents[i]),
                    "the cut of the bytes changed a frame or its answer");
    EXPECT_THAT(cut.memory() == single.memory() && whole.memory() == single.memory(),
                "the cut of the bytes changed the memory");
    EXPECT_THAT(single.memory() == model.memory(), "the memory differs from the W frames heard");
    EXPECT_THAT(cut.programming() == single.programming() && whole.programming() == single.programming(),
                "the cut of the bytes changed programming mode");
    EXPECT_THAT(cut.hungUp() == single.hungUp() && whole.hungUp() == single.hungUp(),
                "the cut of the bytes changed the hang-up");
    const auto& counted = single.counters();
    EXPECT_THAT(counted.frames == static_cast<int>(singleEvents.size()), "frames miscounted");
    if (!single.hungUp()) {
        EXPECT_THAT(counted.bytesIn == fed && cut.counters().bytesIn == fed, "bytes miscounted");
        EXPECT_THAT(cut.midFrame() == single.midFrame() && whole.midFrame() == single.midFrame(),
                    "the cut of the bytes changed what waits for more");
    }
    return 0;
}
