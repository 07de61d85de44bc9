// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/velquor-radio-sim/sim_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/decimal_option.h"
#include "files/data_file_io.h"
#include "image/band.h"
#include "image/program_state.h"
#include "image/texts.h"

namespace velquor::sim {

namespace {

// "N" or "N:K": frames N to N+K-1.
bool AddFrameRange(const std::string& text, std::set<int>& into) {
    int first = 0, count = 1;
    char colon = 0;
    // The number of fields read tells the forms apart: "7" gives 1 and leaves count at 1, "7:3"
    // gives 3, while "7:" and "7x" give 2 and are refused.
    const int got = std::sscanf(text.c_str(), "%d%c%d", &first, &colon, &count);
    if (got != 1 && !(got == 3 && colon == ':')) return false;
    if (first < 1 || count < 1) return false;
    // "5:3" adds 5, 6 and 7. The set absorbs frames that an earlier range already named, so
    // overlapping ranges are harmless.
    for (int i = 0; i < count; ++i) into.insert(first + i);
    return true;
}

// Appends to bytes without clearing it, and may leave some there when it fails, so callers pass an
// empty vector and use it only on true. The text is taken by value because the separators are
// erased in place.
bool ParseHex(std::string text, sim::Bytes& bytes) {
    std::erase_if(text, [](char c) { return c == ' ' || c == ':'; });
    if (text.empty() || text.size() % 2) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character that is not a hex digit, so for "1G" end points at
        // the G instead of the terminator.
        if (*end) return false;
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

}  // namespace

// The options are bound to the members of o, which therefore has to outlive the parse. Numeric
// faults go straight into o.faults; the four repeatable ones stay as text until ReadFaultOptions
// runs.
void AddOptions(CLI::App& app, Options& o) {
    app.set_version_flag("--version", "velquor-radio-sim " + std::string(velquor::VersionText));
    app.add_option("--image", o.image, "start with the memory of this data file (.tw)");
    app.add_option("--save", o.save, "save the memory to this data file on exit");
    app.add_option("--link", o.link, "place a symlink to the terminal here");
    // The range starts at 1, which leaves the default 0 free to mean that no COM name was asked
    // for.
    app.add_option("--com", o.com, "store COMn -> terminal in the programmer's settings")
        ->transform(cli::DecimalNumber())
        ->check(CLI::Range(1, 255));
    app.add_option("--band", o.bandText, "the radio's band limits in MHz, e.g. 136-174");
    app.add_option("--band-bytes", o.bandBytes, "the four band bytes of the identify block, hex");
    app.add_flag("--no-pace", o.noPace, "answer at once instead of at the line's speed");
    // The pacing divides by this value, so the lower bound also keeps zero out. At 9600 a byte of
    // 11 bits takes about 1.146 ms.
    app.add_option("--baud", o.baud, "line speed for pacing")
        ->transform(cli::DecimalNumber())
        ->check(CLI::Range(300, 1000000));
    app.add_option("--silent", o.silent, "do not answer frame N (N:K: K frames from N on)");
    app.add_option("--junk", o.junk, "answer frame N with junk (N:K as for --silent)");
    app.add_option("--split", o.split, "answer frame N in two halves with a gap: N:MS");
    app.add_option("--reply", o.reply, "answer frame N with exactly these bytes: N:HEX");
    app.add_option("--stray", o.faults.strayReplies, "stray bytes before acknowledging PROGK37")
        ->transform(cli::DecimalNumber());
    app.add_option("--stray-gap", o.faults.strayGapMs, "ms before each stray byte")
        ->transform(cli::DecimalNumber());
    app.add_option("--hang-up-at", o.faults.hangUpAt, "close the line when frame N arrives")
        ->transform(cli::DecimalNumber());
    app.add_flag("--exit-after-end", o.exitAfterEnd, "exit once the first \"E\" has come");
    app.add_flag("-v,--verbose", o.verbose, "log every frame on stderr");
    app.footer(
        "The first line on stdout is the terminal's path: give it (or the --link path, or COMn "
        "after --com n) to velquor-cli --port or to the programmer's Communication Port.\n"
        "Frames are counted from 1 in the order the radio takes them, resends included.\n"
        "Ctrl+C ends the radio (and saves with --save).");
}

// Call it after the parse and before the radio is built from o.faults. Values ahead of the bad one
// have already been stored when it returns early.
int ReadFaultOptions(const CLI::App& app, Options& o) {
    for (const auto& s : o.silent)
        if (!AddFrameRange(s, o.faults.silent))
            return app.exit(CLI::ValidationError("--silent", s));
    for (const auto& s : o.junk)
        if (!AddFrameRange(s, o.faults.junk)) return app.exit(CLI::ValidationError("--junk", s));
    for (const auto& s : o.split) {
        int frame = 0, gap = 0;
        if (std::sscanf(s.c_str(), "%d:%d", &frame, &gap) != 2 || frame < 1 || gap < 0)
            return app.exit(CLI::ValidationError("--split", s));
        // "3:50" stores a gap of 50 ms for frame 3; a later value for the same frame replaces it.
        o.faults.split[frame] = gap;
    }
    for (const auto& s : o.reply) {
        const auto colon = s.find(':');
        Bytes bytes;
        // A missing colon gives frame 0, as does text with no leading number. The test below then
        // fails before substr is reached, where npos + 1 would wrap to 0 and take the whole text
        // as hex.
        const int frame = colon == std::string::npos ? 0 : std::atoi(s.substr(0, colon).c_str());
        if (frame < 1 || !ParseHex(s.substr(colon + 1), bytes))
            return app.exit(CLI::ValidationError("--reply", s));
        o.faults.replace[frame] = bytes;
    }
    return 0;
}

// The sources apply in order: file or fresh image, then --band, then --band-bytes, so the raw
// bytes win when both band options are given.
std::optional<MemoryImage> InitialMemory(const Options& o) {
    MemoryImage memory = FreshImage();
    if (!o.image.empty()) {
        LoadedDataFile loaded = LoadDataFile(o.image);
        if (!loaded.ok()) {
            std::cerr << "velquor-radio-sim: " << loaded.error << '\n';
            return std::nullopt;
        }
        memory = loaded.image;
    }
    // The radio's band: its identification block is row 130 bytes 0..10.
    auto limits = memory.row(rows::ModelInfo).subspan(model_info::BandLimits, 4);
    if (!o.bandText.empty()) {
        double low = 0, high = 0;
        if (std::sscanf(o.bandText.c_str(), "%lf-%lf", &low, &high) != 2) {
            std::cerr << "velquor-radio-sim: --band wants LOW-HIGH in MHz, e.g. 136-174\n";
            return std::nullopt;
        }
        const auto l = LimitBytes(low), h = LimitBytes(high);
        // Writing through limits changes memory itself. The lower limit fills the first two bytes
        // and the upper limit the last two.
        limits[0] = l[0], limits[1] = l[1], limits[2] = h[0], limits[3] = h[1];
    }
    if (!o.bandBytes.empty()) {
        Bytes raw;
        // The size must be exactly 4, because the copy below writes as many bytes as raw holds
        // into a four-byte view. "13601740" becomes 0x13, 0x60, 0x17, 0x40.
        if (!ParseHex(o.bandBytes, raw) || raw.size() != 4) {
            std::cerr << "velquor-radio-sim: --band-bytes wants four bytes in hex, e.g. 13601740\n";
            return std::nullopt;
        }
        std::copy(raw.begin(), raw.end(), limits.begin());
    }
    return memory;
}

}  // namespace velquor::sim
