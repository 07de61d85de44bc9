// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual radio's side of the protocol: the parser takes the line's bytes in any pieces, and
// each fault answers as it says.

#include "tools/velquor-radio-sim/virtual_radio.h"

#include <gtest/gtest.h>

namespace velquor::sim {
namespace {

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const Bytes kProg{'P', 'R', 'O', 'G', 'K', '3', '7'};

// The pattern repeats after 251 bytes, which is no multiple of the 16-byte row, so neighbouring
// rows differ and a reply taken from the wrong address shows up. Byte 0x800, for example, holds
// 2048 % 251 = 40.
MemoryImage Memory() {
    MemoryImage m;
    for (int i = 0; i < MemoryImage::Size; ++i)
        m.bytes()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251);
    return m;
}

// A session: programming mode, identify, ack, one read, one write, end.
Bytes Session() {
    // Address 0x0120, then a count of 0x10 that has to match the sixteen data bytes pushed below,
    // 0xC0 to 0xCF.
    Bytes w{'W', 0x01, 0x20, 0x10};
    for (int i = 0; i < 16; ++i) w.push_back(static_cast<std::uint8_t>(0xC0 + i));
    return Concat({kProg, {0x02}, {0x06}, {'R', 0x08, 0x00, 0x40}, {0x06}, w, {'E'}});
}

struct Answered {
    std::vector<FrameKind> kinds;
    Bytes replies;
};

// Feeds the bytes in pieces of the given size, the last one shorter if need be; a size of 0 would
// loop forever. Reply parts are joined end to end, so their boundaries and gaps are not compared.
Answered Feed(VirtualRadio& radio, const Bytes& bytes, std::size_t piece) {
    Answered a;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        for (const auto& e : radio.feed({bytes.data() + at, n})) {
            a.kinds.push_back(e.kind);
            for (const auto& part : e.reply)
                a.replies.insert(a.replies.end(), part.bytes.begin(), part.bytes.end());
        }
    }
    return a;
}

TEST(VirtualRadio, AnswersTheSameHoweverTheBytesAreCut) {
    const MemoryImage memory = Memory();
    VirtualRadio whole(memory);
    const Answered expected = Feed(whole, Session(), Session().size());
    EXPECT_EQ(expected.kinds,
              (std::vector<FrameKind>{FrameKind::ProgrammingMode, FrameKind::Identify,
                                      FrameKind::Acknowledge, FrameKind::Read,
                                      FrameKind::Acknowledge, FrameKind::Write, FrameKind::End}));
    Bytes identify(memory.row(130).begin(), memory.row(130).begin() + 11);
    Bytes block{'W', 0x08, 0x00, 0x40};
    for (int i = 0; i < 64; ++i)
        block.push_back(memory.bytes()[static_cast<std::size_t>(0x800 + i)]);
    // Seven frames bring six answers. The read's answer is 68 bytes: a four-byte header that
    // starts with W and repeats the address and count asked for, then the 64 bytes of memory.
    EXPECT_EQ(expected.replies, Concat({{0x06}, identify, {0x06}, block, {0x06}, {0x06}}));
    // Address 0x0120 is 288, and 288 / 16 is row 18, or 0x12.
    EXPECT_EQ(whole.memory().at(0x12, 0), 0xC0);
    EXPECT_EQ(whole.memory().at(0x12, 15), 0xCF);
    EXPECT_FALSE(whole.programming());

    // The session is 35 bytes long. Size 1 cuts inside each longer frame, 7 ends exactly after the
    // programming command, and 19 cuts the write frame after its header and first data byte.
    for (std::size_t piece : {1, 2, 3, 5, 7, 19}) {
        VirtualRadio radio(memory);
        const Answered got = Feed(radio, Session(), piece);
        EXPECT_EQ(got.kinds, expected.kinds) << piece;
        EXPECT_EQ(got.replies, expected.replies) << piece;
        EXPECT_EQ(radio.memory(), whole.memory()) << piece;
    }
}

TEST(VirtualRadio, IgnoresEverythingButTheProgrammingCommandOutsideProgrammingMode) {
    VirtualRadio radio(Memory());
    EXPECT_TRUE(radio.feed(Bytes{0x02, 0x06, 'R', 0, 0, 0x40, 'E'}).empty());
    // Noise and a false start before the command.
    const auto events = radio.feed(Concat({{'x', 'P', 'R', 'O', 'X'}, kProg}));
    // One event only: the noise and the broken-off command make no frame and do not hide the real
    // command that follows.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FrameKind::ProgrammingMode);
    EXPECT_TRUE(radio.programming());
    // A read past the end of memory gets no answer.
    const auto past = radio.feed(Bytes{'R', 0x1F, 0xF0, 0x40});
    // The read would run from 0x1FF0 up to 0x202F. It still counts as a frame, only without a
    // reply.
    ASSERT_EQ(past.size(), 1u);
    EXPECT_TRUE(past[0].reply.empty());
}

// Frames are numbered from 1 and the programming command is the first, so the fault for frame n
// shows in events[n - 1].
TEST(VirtualRadio, FaultsAnswerByFrameNumber) {
    RadioFaults faults;
    faults.silent = {2};
    faults.junk = {3};
    faults.split = {{4, 120}};
    faults.replace = {{5, {0x06, 0x06}}};
    faults.hangUpAt = 7;
    VirtualRadio radio(Memory(), faults);
    const auto events =
        radio.feed(Concat({kProg, {0x02}, {0x02}, {0x02}, {0x06}, {0x06}, {0x06}, {0x06}}));
    ASSERT_EQ(events.size(), 7u);  // nothing after the hang-up
    EXPECT_EQ(events[0].reply.size(), 1u);
    EXPECT_TRUE(events[1].reply.empty());
    ASSERT_EQ(events[2].reply.size(), 1u);
    EXPECT_EQ(events[2].reply[0].bytes, JunkReply);
    ASSERT_EQ(events[3].reply.size(), 2u);  // the 11-byte block in two pieces
    EXPECT_EQ(events[3].reply[0].bytes.size() + events[3].reply[1].bytes.size(), 11u);
    // The gap belongs to the piece it precedes, here the second.
    EXPECT_EQ(events[3].reply[1].gapMs, 120);
    EXPECT_EQ(events[4].reply[0].bytes, (Bytes{0x06, 0x06}));
    EXPECT_EQ(events[5].reply[0].bytes, Bytes{0x06});
    EXPECT_TRUE(events[6].hangUp);
    EXPECT_TRUE(radio.hungUp());
    // The hang-up lasts beyond the feed that caused it: even a fresh programming command gets no
    // event.
    EXPECT_TRUE(radio.feed(kProg).empty());
}

TEST(VirtualRadio, StrayBytesComeBeforeTheAcknowledgeEachWithAGap) {
    RadioFaults faults;
    faults.strayReplies = 3;
    faults.strayGapMs = 7;
    VirtualRadio radio(Memory(), faults);
    const auto events = radio.feed(kProg);
    ASSERT_EQ(events.size(), 1u);
    const auto& reply = events[0].reply;
    ASSERT_EQ(reply.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reply[static_cast<std::size_t>(i)].bytes, Bytes{StrayByte});
    EXPECT_EQ(reply[0].gapMs, 0);
    EXPECT_EQ(reply[1].gapMs, 7);
    // The true acknowledge comes last, after the three stray bytes, and waits out a gap as well.
    EXPECT_EQ(reply[3].bytes, Bytes{0x06});
    EXPECT_EQ(reply[3].gapMs, 7);
}

TEST(VirtualRadio, ASilentWriteFrameChangesNoMemory) {
    RadioFaults faults;
    faults.silent = {2};
    const MemoryImage memory = Memory();
    VirtualRadio radio(memory, faults);
    Bytes w{'W', 0x00, 0x00, 0x10};
    // Four header bytes plus sixteen of data, as the count 0x10 announces.
    w.resize(20, 0xAA);
    radio.feed(Concat({kProg, w}));
    EXPECT_EQ(radio.memory(), memory);
    radio.feed(w);  // the resend is heard
    // Frame numbers run on across feeds, so the resend is frame 3 and the fault on frame 2 no
    // longer applies. This byte was 0 before.
    EXPECT_EQ(radio.memory().at(0, 0), 0xAA);
}

}  // namespace
}  // namespace velquor::sim
