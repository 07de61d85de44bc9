// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that change many channels at once, in the Edit menu and the grid's context menu:
// Set for selected channels (power, busy lock, bandwidth, scan add, the tones, the transmit
// frequency), Sort by frequency, Close gaps, Fill a series, and Find / Find next (Ctrl+F, F3).
// Each asks its values, hands them to the document's operation, and shows what the operation
// refused or did not take as given.
//
// A two-valued item chosen in the grid's list while several channels are chosen by their number
// is set for all of them, as a spreadsheet fills a selection.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "document/image_document.h"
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
    ChannelPowerEdits(ImageDocument& document, const ProgramState& prefs, UserPrompts& prompts,
                      ChannelGridEditor& grid, QWidget* window);

    // Adds the commands at the end of the Edit menu and of the grid's context menu.
    void addTo(QMenu* edit, QMenu* context);
    // Every caption in the language in force.
    void RefreshCaptions();
    // Under the lock the commands that change channels are off; Find stays.
    void setLocked(bool locked);

    void setFor(const ChannelFieldChoice& choice);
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
    // The channels chosen by number for a Set; nothing (and the user told) when none is.
    std::vector<int> chosenForSet();
    // What an operation refused, or the values it did not take as given.
    void report(const ChannelEdit& edit);
    void tell(const std::string& text, Icon icon);
    QString word(Word w) const;

    ImageDocument& document_;
    const ProgramState& prefs_;
    UserPrompts& prompts_;
    ChannelGridEditor& grid_;
    QWidget* window_;
    std::vector<std::pair<QObject*, std::function<QString()>>> captions_;
    std::vector<QAction*> changing_;  // off under the lock
    QString findText_;
};

}  // namespace velquor
