// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a clone run is given and what it leaves behind, by value: the request the window or the
// command line builds, and the result they turn into a message box or an exit status.

#include <optional>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"
#include "link/clone_texts.h"
#include "platform/prompts.h"

namespace velquor {

// How a run ended.
enum class CloneOutcome {
    NotEnded,
    Completed,            // read: the image holds the radio's rows; write: the radio has the rows
    ModelMismatch,        // write refused: the radio's band limits both differ from ours
    ConnectionCancelled,  // the user answered Cancel to "Check Connection"
    PortFailed,           // the port went away and could not be opened again
    Closed,               // the window was closed in the middle
};

// What a run is given: everything it needs, by value.
struct CloneRequest {
    CloneDirection direction = CloneDirection::Read;
    // A write sends rows 0..129 of it; a read lands rows 0..131 over it.
    MemoryImage image;
    // Our band: a write refuses a radio whose limits both differ from these.
    BandState band;
    DisplayLocale locale;
};

// What a run that has ended leaves for its caller to show: the window turns it into a message
// box, the command line into its output and exit status.
struct CloneResult {
    CloneDirection direction = CloneDirection::Read;
    CloneOutcome outcome = CloneOutcome::NotEnded;
    // Rows that reached the image (a read, up to 132) or that the radio acknowledged (a write,
    // up to 130); a row fetched or sent again after a resend counts once.
    int rowsMoved = 0;
    // Automatic resends over the whole run, including those before a Retry started it over.
    int resends = 0;
    // Why the last failed step failed (silence, a NAK, bytes that are no answer).
    CloneFailure failure = CloneFailure::None;
    // The report that closes the run, still to be shown: the completion message, or for a run the
    // user gave up at "Check Connection" or whose port failed, CloneFailureText (a port that failed
    // has been told already).
    std::optional<Message> message;
    // After a completed read: the request's image with rows 0..131 as the radio holds them, and
    // the band those rows name (item 4 with its text when it is no band of the table).
    std::optional<MemoryImage> image;
    BandState band;
    DetectedBand detectedBand;

    bool completed() const { return outcome == CloneOutcome::Completed; }
};

}  // namespace velquor
