// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed files of the link fuzz targets from recorded traffic: a normal read and a
// normal write run against the virtual radio on the fake port, and a write that the radio's band
// refuses. Arguments: the folder for fuzz_clone_run's seeds, then the one for fuzz_radio_parser's.
//   clone-run: the radio's answers, frame by frame, as the script link_script.h describes
//   radio-parser: the frames the programmer sent, one chunk each, no faults
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/link_script.h"
#include "image/program_state.h"
#include "link/clone_engine.h"
#include "tests/link/fake_link.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace {

using namespace velquor;
namespace rec = velquor::fuzz::record;
namespace hdr = velquor::fuzz::header;
using Bytes = std::vector<std::uint8_t>;

struct Recording {
    std::vector<Bytes> frames;
    std::vector<Bytes> answers;  // the answer the run took after each frame; empty: none
};

// The fake host, with the frames and the answers the engine took noted in order.
class RecordingHost : public testing::FakeHost {
public:
    using FakeHost::FakeHost;
    Recording recording;
    void traceFrame(std::span<const std::uint8_t> frame) override {
        recording.frames.emplace_back(frame.begin(), frame.end());
        recording.answers.emplace_back();
    }
    void traceAnswer(std::span<const std::uint8_t> bytes) override {
        recording.answers.back().insert(recording.answers.back().end(), bytes.begin(), bytes.end());
    }
};

// One run against a radio whose memory is a pattern with the given band bytes; the document is a
// fresh start (400..480 MHz).
Recording Record(CloneDirection direction, std::array<std::uint8_t, 4> radioBand) {
    CloneRequest request;
    request.direction = direction;
    request.image = FreshImage();
    request.locale = {Language::English, '.'};
    MemoryImage memory;
    for (int i = 0; i < MemoryImage::Size; ++i)
        memory.bytes()[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    for (int c = 0; c < 4; ++c)
        memory.at(rows::ModelInfo, model_info::BandLimits + c) = radioBand[c];

    testing::FakeClock clock;
    sim::VirtualRadio radio(memory);
    RecordingHost host(clock, &radio);
    host.answers = {Answer::Ok};
    CloneEngine engine(request, host);
    host.attach(engine);
    engine.start();
    if (!engine.running() || !clock.runUntil([&] { return !host.results.empty(); }, 60'000)) {
        std::fprintf(stderr, "make_link_corpus: the recorded run did not end\n");
        std::exit(1);
    }
    return host.recording;
}

Bytes Script(std::uint8_t h0, const Recording& r, const Bytes& questionAnswers) {
    Bytes s{h0, 0, 0, 0, 0, 0};
    for (const Bytes& answer : r.answers) {
        if (answer.empty()) {
            s.push_back(rec::Make(rec::Nothing));
            continue;
        }
        s.push_back(rec::Make(rec::Literal));
        s.push_back(static_cast<std::uint8_t>(answer.size()));
        s.insert(s.end(), answer.begin(), answer.end());
    }
    s.insert(s.end(), questionAnswers.begin(), questionAnswers.end());
    return s;
}

Bytes Frames(const Recording& r) {
    Bytes s(6, 0);  // no faults
    for (const Bytes& f : r.frames) {
        s.push_back(static_cast<std::uint8_t>(f.size()));
        s.insert(s.end(), f.begin(), f.end());
    }
    return s;
}

void Write(const std::string& folder, const char* name, const Bytes& bytes) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (!f || std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "make_link_corpus: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CLONE_RUN_FOLDER RADIO_PARSER_FOLDER\n", argv[0]);
        return 2;
    }
    constexpr std::array<std::uint8_t, 4> ours{0x40, 0x00, 0x48, 0x00};   // 400..480 MHz
    constexpr std::array<std::uint8_t, 4> other{0x13, 0x60, 0x17, 0x40};  // 136..174 MHz
    const Recording read = Record(CloneDirection::Read, ours);
    const Recording write = Record(CloneDirection::Write, ours);
    const Recording refused = Record(CloneDirection::Write, other);

    // The questions: the completion message (OK), or the model question (OK).
    Write(argv[1], "read", Script(0, read, {1}));
    Write(argv[1], "write", Script(hdr::Write, write, {1}));
    Write(argv[1], "write-refused", Script(hdr::Write, refused, {1}));
    Write(argv[2], "read", Frames(read));
    Write(argv[2], "write", Frames(write));
    return 0;
}
