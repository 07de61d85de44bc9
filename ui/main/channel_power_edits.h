// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that change many channels at once, in the Edit menu and the grid's context menu:
// Set for selected channels (power, busy lock, bandwidth, scan add, the tones, the transmit
// frequency), Sort by frequency, Close gaps, Fill a series, and Find / Find next (Ctrl+F, F3).
// Each asks its values, hands them to the rules in image/ (channel_batch.h, channel_series.h)
// inside one edit of the document, and shows what those rules did not take as given.
//
// A two-valued item chosen in the grid's list while several channels are chosen by their number
// is set for all of them, as a spreadsheet fills a selection.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "image/catalogue.h"
#include "image/channel_batch.h"
#include "image/program_state.h"
#include "platform/prompts.h"

class QAction;
class QMenu;
class QWidget;

namespace velquor {

class ChannelGridEditor;

class ChannelPowerEdits : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs.
    ChannelPowerEdits(Document& document, const ProgramState& prefs, UserPrompts& prompts,
                      ChannelGridEditor& grid, QWidget* window);

    // Adds the commands at the end of the Edit menu and of the grid's context menu.
    void addTo(QMenu* edit, QMenu* context);
    // Every caption in the language in force.
    void RefreshCaptions();
    // Under the lock the commands that change channels are off; Find stays.
    void setLocked(bool locked);

    // notes: what asking the value noted already (a tone adjusted by the tone rules).
    void setFor(const ChannelFieldChoice& choice, std::vector<ChannelEditNote> notes = {});
    void askToneFor(bool rx);
    void askTxOffset();
    void sortChannels();
    void closeGaps();
    void fillSeries();
    void find();
    void findNext();

private:
    QAction* addAction(QMenu* menu, const char* name, std::function<QString()> caption,
                       std::function<void()> slot);
    QMenu* addMenu(QMenu* parent, const char* name, std::function<QString()> caption);
    void buildSetForMenu(QMenu* menu);
    bool spreadListChoice(int row, int column, int item);
    std::vector<int> chosenOrAll() const;
    // The channels chosen by number for a Set; nothing (and the user told) when none is.
    std::vector<int> chosenForSet();
    bool arrange(Word step, void (*rule)(MemoryImage&, std::span<const int>));
    void report(const std::vector<ChannelEditNote>& notes);
    void tell(const std::string& text, Icon icon);
    QString word(Word w) const;

    Document& document_;
    const ProgramState& prefs_;
    UserPrompts& prompts_;
    ChannelGridEditor& grid_;
    QWidget* window_;
    std::vector<std::pair<QObject*, std::function<QString()>>> captions_;
    std::vector<QAction*> changing_;  // off under the lock
    QString findText_;
};

}  // namespace velquor
