// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/velquor-radio-sim/virtual_radio.h"

#include <algorithm>
#include <cstdio>

#include "link/clone_frames.h"

namespace velquor::sim {

namespace {
// The radio's side of the same wire bytes the programmer sends.
const Frame kProgrammingMode = ProgrammingModeCommand();
// Plays the radio's end of the clone protocol against an in-memory image, turning incoming bytes
// into numbered frames and timed replies. Input collects in buffer_, where feed has parseOne cut
// frames from the front and passes each one to answer. There an injected fault is tried before the
// real reply, so a faulted frame leaves memory and mode untouched. The mode set by one frame
// decides how the bytes after it parse, even within a single call to feed.
constexpr std::uint8_t kIdentify = wire::IdentifyRequest, kAck = wire::Acknowledge, kRead = wire::Read,
                       kWrite = wire::Write, kEnd = wire::End;
// The identification block is the first eleven bytes of the model row.
constexpr int kIdentifyRow = rows::ModelInfo, kIdentifyLength = wire::IdentifyBlockSize;
}  // namespace

std::string RadioEvent::describe() const {
    char text[96];
    switch (kind) {
        case FrameKind::ProgrammingMode:
            std::snprintf(text, sizeof text, "#%d PROGK37", number);
            break;
        case FrameKind::Identify:
            std::snprintf(text, sizeof text, "#%d identify", number);
            break;
        case FrameKind::Acknowledge:
            std::snprintf(text, sizeof text, "#%d ack", number);
            break;
        case FrameKind::Read:
            std::snprintf(text, sizeof text, "#%d R %04X len %d", number, address, length);
            break;
        case FrameKind::Write:
            std::snprintf(text, sizeof text, "#%d W %04X len %d", number, address, length);
            break;
        case FrameKind::End:
            std::snprintf(text, sizeof text, "#%d E", number);
            break;
    }
    return text;
}

VirtualRadio::VirtualRadio(const MemoryImage& memory, RadioFaults faults)
    : memory_(memory), faults_(std::move(faults)) {}

// Needs at least one byte in b. It changes no radio state, so an incomplete frame can be parsed
// again from its start when more bytes arrive; event and used count only when the result is Frame.
VirtualRadio::Parse VirtualRadio::parseOne(std::span<const std::uint8_t> b, RadioEvent& event,
                                           std::size_t& used) const {
    const std::uint8_t first = b[0];
    if (first == kProgrammingMode[0]) {
        // Only the bytes that have arrived are compared: "PRO" matches so far and waits for more,
        // while "PRX" fails at once and gives up just its first byte.
        const std::size_t n = std::min(b.size(), std::size(kProgrammingMode));
        if (!std::equal(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n), kProgrammingMode.begin()))
            return Parse::Skip;
        if (n < std::size(kProgrammingMode)) return Parse::NeedMore;
        event.kind = FrameKind::ProgrammingMode;
        used = n;
        return Parse::Frame;
    }
    // Tested after the programming command, which is therefore accepted in either mode.
    if (!programming_) return Parse::Skip;
    switch (first) {
        case kIdentify:
            event.kind = FrameKind::Identify;
            used = 1;
            return Parse::Frame;
        case kAck:
            event.kind = FrameKind::Acknowledge;
            used = 1;
            return Parse::Frame;
        case kEnd:
            event.kind = FrameKind::End;
            used = 1;
            return Parse::Frame;
        case kRead:
        case kWrite: {
            // The length byte is the fourth, so the frame's size is unknown before that.
            if (b.size() < 4) return Parse::NeedMore;
            event.kind = first == kRead ? FrameKind::Read : FrameKind::Write;
            // The high byte comes first: 0x12 then 0x34 gives 0x1234.
            event.address = b[1] << 8 | b[2];
            event.length = b[3];
            // A write of 16 bytes takes 20 in all; one of length 0 is complete with its header.
            used = first == kRead ? 4 : 4 + static_cast<std::size_t>(event.length);
            return b.size() < used ? Parse::NeedMore : Parse::Frame;
        }
        default:
            return Parse::Skip;
    }
}

std::vector<RadioEvent> VirtualRadio::feed(std::span<const std::uint8_t> bytes) {
    std::vector<RadioEvent> events;
    if (hungUp_) return events;
    counters_.bytesIn += bytes.size();
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    std::size_t consumed = 0;
    while (consumed < buffer_.size()) {
        RadioEvent event;
        std::size_t used = 0;
        const Parse result =
            parseOne(std::span<const std::uint8_t>(buffer_).subspan(consumed), event, used);
        if (result == Parse::NeedMore) break;
        if (result == Parse::Skip) {
            ++consumed;  // a byte the radio does not understand here
            continue;
        }
        // This is a view into buffer_, so the buffer must stay unchanged until answer returns;
        // consumed bytes are erased only after the loop.
        const std::span<const std::uint8_t> frame(buffer_.data() + consumed, used);
        consumed += used;
        // Numbered before answering because faults are looked up by this number. Skipped bytes get
        // no number, but silent or refused frames do.
        event.number = ++counters_.frames;
        answer(event, frame);
        for (const auto& part : event.reply) counters_.bytesOut += part.bytes.size();
        events.push_back(std::move(event));
        // The event that hung up is still returned, but bytes behind it are never parsed, since
        // later calls return at once.
        if (hungUp_) break;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed));
    return events;
}

// A fault set for this frame number answers in place of the radio (or hangs up): true when one
// took the frame.
bool VirtualRadio::faultAnswer(RadioEvent& event) {
    // When several faults name the same frame, the first match in this order wins: hang-up,
    // silence, junk, replacement.
    const int n = event.number;
    if (faults_.hangUpAt == n) {
        event.hangUp = true;
        hungUp_ = true;
        return true;
    }
    if (faults_.silent.contains(n)) return true;
    if (faults_.junk.contains(n)) {
        event.reply.push_back({0, JunkReply});
        return true;
    }
    if (const auto r = faults_.replace.find(n); r != faults_.replace.end()) {
        event.reply.push_back({0, r->second});
        return true;
    }
    return false;
}

// The radio's own answer to a frame, with its effect on the memory and the mode: true with the
// answer in reply, false when the frame gets no answer or its answer is already in the event.
bool VirtualRadio::frameAnswer(RadioEvent& event, std::span<const std::uint8_t> frame,
                               Bytes& reply) {
    switch (event.kind) {
        case FrameKind::ProgrammingMode:
            programming_ = true;
            // With two strays and a gap of 5, the parts are a stray at 0 ms, a stray after 5 and
            // the acknowledge after 5. They go straight into the event, so a split fault does not
            // touch them.
            for (int i = 0; i < faults_.strayReplies; ++i)
                event.reply.push_back({i == 0 ? 0 : faults_.strayGapMs, {StrayByte}});
            event.reply.push_back({faults_.strayReplies > 0 ? faults_.strayGapMs : 0, {kAck}});
            return false;
        case FrameKind::Identify: {
            // Read from live memory, so a write to this row changes the next identification.
            const auto row = memory_.row(kIdentifyRow);
            reply.assign(row.begin(), row.begin() + kIdentifyLength);
            break;
        }
        case FrameKind::Acknowledge:
            reply = {kAck};
            break;
        case FrameKind::Read:
            // The sum is an int and cannot wrap at 16 bits. In 8192 bytes, 16 from 0x1FF0 end
            // exactly at the limit and pass; from 0x1FF1 they get silence and are not counted as a
            // read.
            if (event.address + event.length > MemoryImage::Size) return false;  // no such memory
            ++counters_.reads;
            reply = {kWrite, frame[1], frame[2], frame[3]};
            for (int i = 0; i < event.length; ++i)
                reply.push_back(memory_.bytes()[static_cast<std::size_t>(event.address + i)]);
            break;
        case FrameKind::Write:
            if (event.address + event.length > MemoryImage::Size) return false;
            ++counters_.writes;
            // parseOne reported the frame only once all its data was there, so these indexes stay
            // inside it.
            for (int i = 0; i < event.length; ++i)
                memory_.bytes()[static_cast<std::size_t>(event.address + i)] =
                    frame[4 + static_cast<std::size_t>(i)];
            reply = {kAck};
            break;
        case FrameKind::End:
            ++counters_.ends;
            programming_ = false;
            return false;
    }

    return true;
}

void VirtualRadio::answer(RadioEvent& event, std::span<const std::uint8_t> frame) {
    if (faultAnswer(event)) return;
    Bytes reply;
    if (!frameAnswer(event, frame, reply)) return;
    const int n = event.number;
    // An odd byte goes to the second part: 5 bytes split into 2 and 3. A one-byte acknowledge
    // cannot be halved and goes out whole.
    if (const auto s = faults_.split.find(n); s != faults_.split.end() && reply.size() > 1) {
        const auto half = static_cast<std::ptrdiff_t>(reply.size() / 2);
        event.reply.push_back({0, Bytes(reply.begin(), reply.begin() + half)});
        event.reply.push_back({s->second, Bytes(reply.begin() + half, reply.end())});
        return;
    }
    event.reply.push_back({0, std::move(reply)});
}

}  // namespace velquor::sim
