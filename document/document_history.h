// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document's history: the steps that can be undone and redone, each the runs of bytes one
// change replaced (with the band before and after it, for a change that moves the band), and
// each named. A step keeps only the bytes its change touched, so undoing one edit never puts back
// bytes that another change wrote since (a write marker, a later step).
//
// The history holds the steps and where it stands among them; the document applies them.

#include <cstdint>
#include <string>
#include <vector>

#include "document/step_name.h"
#include "image/band.h"
#include "image/memory_image.h"

namespace velquor {

// A run of bytes one change replaced: where, what was there, what is there now.
struct ByteRun {
    int offset = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    bool operator==(const ByteRun&) const = default;
};

// The bytes that differ between two images, as runs.
std::vector<ByteRun> ChangedRuns(const MemoryImage& before, const MemoryImage& after);

// Puts each run's bytes before (or after) the change into the image.
void PutRuns(MemoryImage& image, const std::vector<ByteRun>& runs, bool after);

struct HistoryStep {
    StepName name;
    std::vector<ByteRun> runs;
    BandState bandBefore;
    BandState bandAfter;
};

class DocumentHistory {
public:
    // The steps kept, and how many of them are done (the rest can be redone).
    int count() const { return static_cast<int>(steps_.size()); }
    int index() const { return done_; }
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < count(); }

    // The name of the step undo (redo) would take; empty when there is none.
    std::string undoName(Language language) const;
    std::string redoName(Language language) const;
    // The Edit menu's items: "&Undo Paste", "撤销(&U) 粘贴"; the bare word when there is no step.
    std::string undoText(Language language) const;
    std::string redoText(Language language) const;

    // A new step after the steps done; the steps undone before it can no longer be redone.
    void push(HistoryStep step);
    // The step to undo (redo), now counted as undone (done); nothing when there is none.
    const HistoryStep* stepBack();
    const HistoryStep* stepForward();
    void clear();

private:
    std::vector<HistoryStep> steps_;
    int done_ = 0;
};

}  // namespace velquor
