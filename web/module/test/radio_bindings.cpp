// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual radio's side of the clone protocol for the node test: the same model the desktop's
// tests and velquor-radio-sim answer with, taking and giving plain values.
#include <emscripten/bind.h>

#include <algorithm>

#include "tools/velquor-radio-sim/virtual_radio.h"

namespace velquor::sim {
namespace {

using emscripten::val;

// The memory view points straight into the module's heap and holds good only while those bytes
// stay where they are. Calling slice on it makes an array that JavaScript owns, which outlives the
// C++ buffer and any growth of the heap.
val ByteArray(std::span<const std::uint8_t> bytes) {
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

// Copies the whole array into a vector. Values are stored as in a Uint8Array, so a plain number
// 300 would arrive as 44.
Bytes BytesOf(const val& array) {
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

// A fault list the test leaves out gives an empty set. A frame named twice counts once: [3, 3, 5]
// becomes {3, 5}.
std::set<int> FramesOf(const val& faults, const char* key) {
    const val list = faults[key];
    if (list.isUndefined()) return {};
    const std::vector<int> frames = emscripten::convertJSArrayToNumberVector<int>(list);
    return {frames.begin(), frames.end()};
}

// faults: { silent: [frame...], junk: [frame...], replace: [[frame, Uint8Array]...], hangUpAt }.
RadioFaults FaultsOf(const val& faults) {
    // Starts from the fault-free defaults and overwrites what the object names, so undefined, null
    // and an empty object all give the same result.
    RadioFaults result;
    if (faults.isUndefined() || faults.isNull()) return result;
    result.silent = FramesOf(faults, "silent");
    result.junk = FramesOf(faults, "junk");
    const val replace = faults["replace"];
    if (!replace.isUndefined()) {
        const int count = replace["length"].as<int>();
        // Each entry is a pair of frame number and reply bytes. When two entries name the same
        // frame, the later one stands.
        for (int i = 0; i < count; ++i)
            result.replace[replace[i][0].as<int>()] = BytesOf(replace[i][1]);
    }
    // The type test keeps the default when the key is absent or holds something other than a
    // number.
    if (faults["hangUpAt"].isNumber()) result.hangUpAt = faults["hangUpAt"].as<int>();
    return result;
}

class WebRadio {
public:
    WebRadio(const val& memory, const val& faults) : radio_(ImageOf(memory), FaultsOf(faults)) {}

    // The frames the bytes complete: [{ number, hangUp, reply: [{ gapMs, bytes }] }].
    val feed(const val& bytes) {
        // The result nests two levels: one object for each event, and in it one piece for each
        // part of the reply. A single frame answered in two parts gives an array of length 1 whose
        // reply has length 2.
        const Bytes data = BytesOf(bytes);
        val events = val::array();
        for (const RadioEvent& event : radio_.feed(data)) {
            val parts = val::array();
            for (const ReplyPart& part : event.reply) {
                val piece = val::object();
                piece.set("gapMs", part.gapMs);
                piece.set("bytes", ByteArray(part.bytes));
                parts.call<void>("push", piece);
            }
            val object = val::object();
            object.set("number", event.number);
            object.set("hangUp", event.hangUp);
            object.set("reply", parts);
            events.call<void>("push", object);
        }
        return events;
    }
    // Gives a copy as of this call, so a test can keep it and compare it with a later one after
    // feeding more bytes.
    val memory() const { return ByteArray(radio_.memory().bytes()); }
    bool hungUp() const { return radio_.hungUp(); }

private:
    // The copy stops at the shorter of the two sizes. An array of 100 bytes fills the first 100
    // and leaves the rest as a new MemoryImage has it; bytes past MemoryImage::Size are ignored.
    static MemoryImage ImageOf(const val& memory) {
        const Bytes bytes = BytesOf(memory);
        MemoryImage image;
        std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), MemoryImage::Size),
                    image.bytes().begin());
        return image;
    }

    VirtualRadio radio_;
};

}  // namespace

// The test scripts see the class as VirtualRadio. Its constructor takes both arguments as raw
// values, and the conversions above sort out what was given.
EMSCRIPTEN_BINDINGS(virtual_radio) {
    emscripten::class_<WebRadio>("VirtualRadio")
        .constructor<const val&, const val&>()
        .function("feed", &WebRadio::feed)
        .function("memory", &WebRadio::memory)
        .function("hungUp", &WebRadio::hungUp);
}

}  // namespace velquor::sim
