// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_history.h"

#include <algorithm>

namespace velquor {

// Finds the byte differences between two images, writes them back in either direction, and keeps a
// position among the recorded steps. done_ splits steps_: entries below it can be undone, those
// from it on can be redone, so undo and redo move the number and leave the vector alone.
// stepBack() and stepForward() only hand out a step; writing its bytes is left to PutRuns().
std::vector<ByteRun> ChangedRuns(const MemoryImage& before, const MemoryImage& after) {
    std::vector<ByteRun> runs;
    const auto a = before.bytes(), b = after.bytes();
    int i = 0;
    while (i < MemoryImage::Size) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < MemoryImage::Size && a[i] != b[i]) ++i;
        // Differences at bytes 4, 5 and 9 give two runs, two bytes at offset 4 and one at offset
        // 9. Identical images give none.
        runs.push_back(
            {start, {a.begin() + start, a.begin() + i}, {b.begin() + start, b.begin() + i}});
    }
    return runs;
}

void PutRuns(MemoryImage& image, const std::vector<ByteRun>& runs, bool after) {
    auto bytes = image.bytes();
    for (const ByteRun& run : runs) {
        const auto& source = after ? run.after : run.before;
        std::copy(source.begin(), source.end(), bytes.begin() + run.offset);
    }
}

namespace {
std::string ItemText(Word word, std::string_view step, Language language) {
    std::string text(Text(word, language));
    if (!step.empty()) text.append(" ").append(step);
    return text;
}
}  // namespace

std::string DocumentHistory::undoName(Language language) const {
    return canUndo() ? steps_[static_cast<std::size_t>(done_ - 1)].name.in(language)
                     : std::string();
}

std::string DocumentHistory::redoName(Language language) const {
    return canRedo() ? steps_[static_cast<std::size_t>(done_)].name.in(language) : std::string();
}

std::string DocumentHistory::undoText(Language language) const {
    return ItemText(Word::EditUndo, undoName(language), language);
}

std::string DocumentHistory::redoText(Language language) const {
    return ItemText(Word::EditRedo, redoName(language), language);
}

void DocumentHistory::push(HistoryStep step) {
    // With three steps and done_ at 1, the two undone steps go, the new one lands at index 1 and
    // done_ becomes 2.
    steps_.resize(static_cast<std::size_t>(done_));
    steps_.push_back(std::move(step));
    ++done_;
}

const HistoryStep* DocumentHistory::stepBack() {
    if (!canUndo()) return nullptr;
    --done_;
    // The pointer leads into steps_, so it must be used before the next push() or clear().
    return &steps_[static_cast<std::size_t>(done_)];
}

const HistoryStep* DocumentHistory::stepForward() {
    if (!canRedo()) return nullptr;
    return &steps_[static_cast<std::size_t>(done_++)];
}

void DocumentHistory::clear() {
    steps_.clear();
    done_ = 0;
}

}  // namespace velquor
