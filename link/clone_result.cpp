// SPDX-License-Identifier: GPL-3.0-or-later
// What a clone run leaves for its caller once it has ended.
#include "link/clone_engine.h"

namespace velquor {

CloneResult CloneEngine::result() const {
    CloneResult result;
    result.direction = request_.direction;
    result.outcome = outcome_;
    result.rowsMoved = rowsMoved_;
    result.resends = totalResends_;
    result.failure = failure_;
    if (outcome_ == CloneOutcome::Completed)
        result.message = CompletedMessage(request_.direction, request_.locale);
    // A port that failed has been told with the platform's text already.
    if (outcome_ == CloneOutcome::ConnectionCancelled)
        result.message =
            CloneFailureMessage(request_.direction, failure_, rowsMoved_, request_.locale);
    result.image = readImage_;
    result.band = readBand_;
    result.detectedBand = detectedBand_;
    return result;
}

}  // namespace velquor
