// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone engine on the fake host and clock, against the virtual radio's protocol model: the
// fixture and the frames the clone engine tests compare with.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "image/program_state.h"
#include "link/clone_engine.h"
#include "tests/link/fake_link.h"

namespace velquor::testing {

inline Frame Bytes(std::initializer_list<int> bytes) {
    Frame b;
    for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}
inline Frame Repeated(std::size_t n, char c) {
    return Frame(n, static_cast<std::uint8_t>(c));
}

inline const Frame kProg{'P', 'R', 'O', 'G', 'K', '3', '7'};
inline const Frame kIdentify{0x02};
inline const Frame kAck{0x06};
inline const Frame kEnd{'E'};

inline std::vector<Frame> ExpectedReadFrames() {
    std::vector<Frame> frames{kProg, kIdentify, kAck};
    for (int row = 0; row < 132; row += 4) {
        const int address = row * 16;
        frames.push_back(Bytes({'R', address >> 8, address & 0xFF, 0x40}));
        frames.push_back(kAck);
    }
    frames.push_back(kEnd);
    return frames;
}

inline std::vector<Frame> ExpectedWriteFrames(const MemoryImage& image) {
    std::vector<Frame> frames{kProg, kIdentify, kAck};
    for (int row = 0; row <= 129; ++row) {
        const int address = row * 16;
        Frame f = Bytes({'W', address >> 8, address & 0xFF, 0x10});
        for (int c = 0; c < 16; ++c) f.push_back(image.at(row, c));
        frames.push_back(f);
    }
    frames.push_back(kEnd);
    return frames;
}

// The radio's memory: every byte tells its address, so a row in the wrong place shows.
inline MemoryImage RadioMemory(std::array<std::uint8_t, 4> bandBytes) {
    MemoryImage m;
    for (int i = 0; i < MemoryImage::Size; ++i)
        m.bytes()[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    for (int c = 0; c < 4; ++c) m.at(rows::ModelInfo, model_info::BandLimits + c) = bandBytes[c];
    return m;
}

inline constexpr std::array<std::uint8_t, 4> kBand400To480{0x40, 0x00, 0x48, 0x00};
inline constexpr std::array<std::uint8_t, 4> kBand136To174{0x13, 0x60, 0x17, 0x40};

inline bool RowsEqual(const MemoryImage& a, const MemoryImage& b, int first, int last) {
    for (int r = first; r <= last; ++r)
        if (!std::equal(a.row(r).begin(), a.row(r).end(), b.row(r).begin())) return false;
    return true;
}

inline bool StartsWith(const Frame& frame, std::uint8_t byte) {
    return !frame.empty() && frame[0] == byte;
}

class CloneEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        request.image = FreshImage();
        request.locale = {Language::English, '.'};
    }
    void TearDown() override {
        EXPECT_TRUE(host == nullptr || host->unscripted.empty())
            << "a question the test gave no answer for: " << host->unscripted.front();
    }

    // The image as the caller holds it after the run: the read image once a read completed.
    MemoryImage image() const {
        const CloneResult result = engine->result();
        return result.image ? *result.image : request.image;
    }

    // A fresh radio, host and engine; the last run's go first.
    void make(CloneDirection direction, sim::RadioFaults faults = {},
              std::array<std::uint8_t, 4> radioBand = kBand136To174) {
        engine.reset();
        host.reset();
        clock.reset();
        request.direction = direction;
        radioMemory = RadioMemory(radioBand);
        radio = std::make_unique<sim::VirtualRadio>(radioMemory, std::move(faults));
        host = std::make_unique<FakeHost>(clock, radio.get());
        engine = std::make_unique<CloneEngine>(request, *host);
        host->attach(*engine);
        imageBefore = request.image;
    }
    void makeWrite(sim::RadioFaults faults = {}) {
        make(CloneDirection::Write, std::move(faults), kBand400To480);
    }

    // Starts the run and lets time pass until it has ended; false if it never does.
    bool runToEnd(long maxMs = 120'000) {
        engine->start();
        if (!engine->running()) return false;
        return clock.runUntil([this] { return !host->results.empty(); }, maxMs);
    }

    std::vector<std::string> askedTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : host->asked) texts.push_back(m.text);
        return texts;
    }
    const FakeHost::ProgressShown* progressAtFrame(std::size_t framesSent) const {
        for (const auto& p : host->progress)
            if (p.framesSent == framesSent) return &p;
        return nullptr;
    }

    CloneRequest request;
    MemoryImage radioMemory, imageBefore;
    FakeClock clock;
    std::unique_ptr<sim::VirtualRadio> radio;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<CloneEngine> engine;
};

}  // namespace velquor::testing
