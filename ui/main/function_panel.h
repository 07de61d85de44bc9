// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The function settings panel: Frame4 with thirteen rows of a label Label2(i) and a drop-down list
// Combo2(i), one per setting of row 128. Object names: "Label2_0".."Label2_12", "Combo2_0"..
// "Combo2_12". The panel shows row 128 of the document's image; a choice is announced with
// settingChosen and the window makes it an edit of the document.

#include <QGroupBox>
#include <QSignalBlocker>
#include <array>
#include <vector>

#include "image/function_settings.h"
#include "image/program_state.h"

class QComboBox;
class QLabel;

namespace velquor {

class FunctionPanel : public QObject {
    Q_OBJECT
public:
    FunctionPanel(const ProgramState& prefs, QGroupBox* frame);

    // Captions and every item of every list in the current language, item by item in place, so
    // the number of items and the chosen items stay as they are.
    void RefreshCaptions();
    // Image to panel.
    void RefreshData(const MemoryImage& image);

    FunctionItems chosenItems() const;

signals:
    // Item `item` of setting i was chosen (not a refresh from the image).
    void settingChosen(int i, int item);

public:
    QComboBox* combo(int i) const { return combos_[i]; }

private:
    const ProgramState& prefs_;
    std::array<QLabel*, FunctionSettingCount> labels_{};
    std::array<QComboBox*, FunctionSettingCount> combos_{};
    // Filling the lists from the image is no choice of the user's: their signals stay quiet.
    std::vector<QSignalBlocker> quietLists() const;
};

}  // namespace velquor
