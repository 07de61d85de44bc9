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
        const Bytes reply = Joined(e);
        if (checkFault(e, reply)) return;
        const int n = e.number;
        // A split cuts the data answers; the programming command's answer has its own pieces.
        const bool data = e.kind == FrameKind::Identify || e.kind == FrameKind::Read;
        if (data && faults_.split.contains(n) && reply.size() > 1)
            EXPECT_THAT(e.reply.size() == 2 && e.reply[1].gapMs == faults_.split.at(n),
                        "a split answer not in two pieces");
        EXPECT_THAT(reply == answerTo(e, frame), "an answer other than the frame's");
    }

    const MemoryImage& memory() const { return memory_; }

private:
    // The faults, which answer (or hang up) in place of the radio: true when one took the frame.
    bool checkFault(const sim::RadioEvent& e, const Bytes& reply) const {
        const int n = e.number;
        if (e.hangUp) {
            EXPECT_THAT(n == faults_.hangUpAt && e.reply.empty(), "a hang-up at another frame");
            return true;
        }
        EXPECT_THAT(n != faults_.hangUpAt, "no hang-up at the hang-up frame");
        if (faults_.silent.contains(n)) {
            EXPECT_THAT(e.reply.empty(), "a silent frame was answered");
            return true;
        }
        if (faults_.junk.contains(n)) {
            EXPECT_THAT(reply == sim::JunkReply, "junk fault, other answer");
            return true;
        }
        if (const auto r = faults_.replace.find(n); r != faults_.replace.end()) {
            EXPECT_THAT(reply == r->second, "replaced answer, other bytes");
            return true;
        }
        return false;
    }

    // What the radio answers to a frame of its kind, from the memory as it is; a W frame lands in
    // the memory.
    Bytes answerTo(const sim::RadioEvent& e, const Bytes& frame) {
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
        return expected;
    }

    MemoryImage memory_;
    const sim::RadioFaults& faults_;
};

// The input as the fuzzer gives it, read a byte at a time; 0 past its end.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    bool more() const { return at < size; }
};

// The six header bytes: the frame numbers of each fault (0 for none), the stray count and gap.
sim::RadioFaults ReadFaults(Input& in) {
    sim::RadioFaults faults;
    if (const int n = in.next()) faults.silent.insert(n);
    if (const int n = in.next()) faults.junk.insert(n);
    if (const int n = in.next()) faults.split[n] = 40;
    if (const int n = in.next()) faults.replace[n] = {0x06, 0x06};
    faults.hangUpAt = in.next();
    const std::uint8_t stray = in.next();
    faults.strayReplies = stray & 3;
    faults.strayGapMs = stray >> 2;
    return faults;
}

std::vector<Chunk> ReadChunks(Input& in) {
    std::vector<Chunk> chunks;
    while (in.more()) {
        const std::uint8_t c = in.next();
        Chunk chunk{(c & 0x80) != 0, {}};
        for (int i = 0; i < (c & 0x7F) && in.more(); ++i) chunk.bytes.push_back(in.next());
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

// Fed a byte at a time, a W frame ends with the byte just fed: its bytes are the tail of the line.
// Every other kind is known from the event alone (a read request can end before the byte just fed,
// when a false start of PROGK37 is taken apart again).
Bytes FrameOf(const sim::RadioEvent& e, const Bytes& line) {
    switch (e.kind) {
        case FrameKind::Write: {
            const std::size_t length = 4 + static_cast<std::size_t>(e.length);
            EXPECT_THAT(line.size() >= length, "a W frame longer than the bytes fed");
            return Bytes(line.end() - static_cast<std::ptrdiff_t>(length), line.end());
        }
        case FrameKind::Read:
            return {wire::Read, static_cast<std::uint8_t>(e.address >> 8),
                    static_cast<std::uint8_t>(e.address & 0xFF),
                    static_cast<std::uint8_t>(e.length)};
        case FrameKind::ProgrammingMode:
            return ProgrammingModeCommand();
        case FrameKind::Identify:
            return {wire::IdentifyRequest};
        case FrameKind::Acknowledge:
            return {wire::Acknowledge};
        case FrameKind::End:
            return {wire::End};
    }
    return {};
}

void Take(std::vector<sim::RadioEvent>& into, std::vector<sim::RadioEvent> events) {
    for (auto& e : events) into.push_back(std::move(e));
}

// The same line bytes to three radios: in the fuzzer's chunks, whole between pauses, and one byte
// at a time, the last also checked against the model frame by frame.
class Radios {
public:
    Radios(const MemoryImage& memory, const sim::RadioFaults& faults)
        : cut_(memory, faults),
          whole_(memory, faults),
          single_(memory, faults),
          model_(memory, faults) {}

    void feed(const Chunk& chunk) {
        if (chunk.pauseBefore) pause();
        Take(cutEvents_, cut_.feed(chunk.bytes));
        segment_.insert(segment_.end(), chunk.bytes.begin(), chunk.bytes.end());
        for (const std::uint8_t b : chunk.bytes) feedSingle(b);
    }

    void finish() { Take(wholeEvents_, whole_.feed(segment_)); }

    // The three heard the same frames, answered the same and hold the same memory as the model.
    void compare() const {
        EXPECT_THAT(cutEvents_.size() == singleEvents_.size() &&
                        wholeEvents_.size() == singleEvents_.size(),
                    "the cut of the bytes changed the frames heard");
        for (std::size_t i = 0; i < singleEvents_.size(); ++i)
            EXPECT_THAT(SameEvent(cutEvents_[i], singleEvents_[i]) &&
                            SameEvent(wholeEvents_[i], singleEvents_[i]),
                        "the cut of the bytes changed a frame or its answer");
        EXPECT_THAT(cut_.memory() == single_.memory() && whole_.memory() == single_.memory(),
                    "the cut of the bytes changed the memory");
        EXPECT_THAT(single_.memory() == model_.memory(),
                    "the memory differs from the W frames heard");
        EXPECT_THAT(cut_.programming() == single_.programming() &&
                        whole_.programming() == single_.programming(),
                    "the cut of the bytes changed programming mode");
        EXPECT_THAT(cut_.hungUp() == single_.hungUp() && whole_.hungUp() == single_.hungUp(),
                    "the cut of the bytes changed the hang-up");
        const auto& counted = single_.counters();
        EXPECT_THAT(counted.frames == static_cast<int>(singleEvents_.size()), "frames miscounted");
        if (!single_.hungUp()) {
            EXPECT_THAT(counted.bytesIn == fed_ && cut_.counters().bytesIn == fed_,
                        "bytes miscounted");
            EXPECT_THAT(cut_.midFrame() == single_.midFrame() &&
                            whole_.midFrame() == single_.midFrame(),
                        "the cut of the bytes changed what waits for more");
        }
    }

private:
    // A pause: each radio forgets a frame begun; whole hears the bytes since the last pause.
    void pause() {
        Take(wholeEvents_, whole_.feed(segment_));
        segment_.clear();
        cut_.dropPartialFrame();
        whole_.dropPartialFrame();
        single_.dropPartialFrame();
        line_.clear();
    }

    void feedSingle(std::uint8_t b) {
        line_.push_back(b);
        ++fed_;
        const bool hungUpBefore = single_.hungUp();
        const auto events = single_.feed({&b, 1});
        if (hungUpBefore) EXPECT_THAT(events.empty(), "frames after the hang-up");
        for (const auto& e : events) {
            EXPECT_THAT(e.number == static_cast<int>(singleEvents_.size()) + 1,
                        "frame numbers not consecutive");
            model_.check(e, FrameOf(e, line_));
            singleEvents_.push_back(e);
        }
    }

    sim::VirtualRadio cut_, whole_, single_;
    Model model_;
    std::vector<sim::RadioEvent> cutEvents_, wholeEvents_, singleEvents_;
    Bytes segment_;  // whole's bytes since the last pause
    Bytes line_;     // single's bytes since the last pause
    std::size_t fed_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const sim::RadioFaults faults = ReadFaults(in);
    const std::vector<Chunk> chunks = ReadChunks(in);
    Radios radios(Memory(), faults);
    for (const Chunk& chunk : chunks) radios.feed(chunk);
    radios.finish();
    radios.compare();
    return 0;
}
