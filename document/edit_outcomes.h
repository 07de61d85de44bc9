// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an operation of the document did, as values every front end turns into what it shows:
// whether it became a step of the history, changed nothing, or was refused (under the lock, or by
// the radio's rules), and what the rules took otherwise than given.

#include <cstdint>
#include <string>
#include <vector>

#include "image/channel_clipboard.h"
#include "image/channel_csv.h"
#include "image/channel_edit_notes.h"
#include "image/channel_plan.h"
#include "image/display_locale.h"

namespace velquor {

enum class EditStatus : std::uint8_t {
    Done,       // one step of the history (for a new starting point: the history begun anew)
    Unchanged,  // taken, but no byte changed: no step
    Locked,     // refused: the document is locked (Settings > Lock)
    Refused,    // refused by the rules; the outcome says why
};

struct EditOutcome {
    EditStatus status = EditStatus::Unchanged;
    bool done() const { return status == EditStatus::Done; }
};

// A cell of the channel table entered by its text or its list item.
struct CellEntry : EditOutcome {
    // A frequency was outside the band and was clamped into it: "Frequency is out of range".
    bool outOfRange = false;
};

// A command over chosen channels (set for selected, sort, close gaps, fill a series, delete,
// insert, move).
struct ChannelEdit : EditOutcome {
    enum class Refusal : std::uint8_t {
        None,
        NoChannelsChosen,  // the command acts only on channels chosen by their number
        Unreadable,        // text: a value typed that cannot be read
        LastChannelInUse,  // an insert would push the last channel off the table
        LeavesTable,       // a move would take a channel past the first or last place
        DoesNotFit,        // a series: fits channels from channel first (0-based) on
    };
    Refusal refusal = Refusal::None;
    std::string text;
    int fits = 0;
    int first = 0;
    std::vector<ChannelEditNote> notes;  // every value not taken as asked
};

// What a refused command tells the user, in a language; empty for a refusal the window has always
// passed over in silence (a move at the edge of the table) and for anything not refused.
std::string ChannelEditRefusalText(const ChannelEdit& edit, Language language);

// A paste of channel rows: what the clipboard's lines gave, refused whole or taken whole.
struct PasteOutcome : EditOutcome {
    PastedChannels pasted;
};

// A channel list imported from CSV: refused with its refusals, or taken with its adjustments and
// the count of channels in use it emptied.
struct CsvImportOutcome : EditOutcome {
    ChannelCsvImport import;
};

// A channel plan placed: the placement (why it was refused, or the values it adjusted), and of the
// channels in use before, how many the plan's channels replaced and how many its run emptied.
struct PlanOutcome : EditOutcome {
    ChannelPlanPlacement placement;
    int replaced = 0;
    int emptied = 0;
};

}  // namespace velquor
