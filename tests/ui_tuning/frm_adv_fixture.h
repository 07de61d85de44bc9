// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The factory tuning window's tests' fixture: a started program with the window open on it, its
// widgets found by their control names.

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <memory>

#include "document/document.h"
#include "image/program_state.h"
#include "tests/support/scripted_prompts.h"
#include "ui/tuning/frm_adv.h"

namespace velquor::testing {

// A started program with the tuning window open on it.
struct Fixture {
    ImageCopy state;  // the document's copy the window edits
    ScriptedPrompts prompts;
    std::unique_ptr<frmAdv> window;

    explicit Fixture(Language language = Language::English, double low = 400, double high = 480,
                     char decimal = '.') {
        state.image = FreshImage();
        state.lang = language;
        state.decimal = decimal;
        state.band.setLimits(low, high);
        StoreBandLimits(state.band, state.image);
    }
    frmAdv& open() {
        window = std::make_unique<frmAdv>(state, prompts);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("tuning window not active");
        return *window;
    }
    QTableWidget* grid(const char* name) const { return window->findChild<QTableWidget*>(name); }
    QLineEdit* editor(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QString cell(const char* name, int row, int column) const {
        return grid(name)->item(row, column)->text();
    }
    // Makes a cell current and gives its grid the focus, as arrow keys or a click would.
    void select(const char* name, int row, int column) {
        grid(name)->setCurrentCell(row, column);
        grid(name)->setFocus();
    }
    int shownPointColumns() const {
        int n = 0;
        for (int c = 1; c <= 16; ++c) n += grid("TunGrid")->isColumnHidden(c) ? 0 : 1;
        return n;
    }
    std::array<std::uint8_t, 16> row(int r) const {
        std::array<std::uint8_t, 16> bytes;
        for (int c = 0; c < 16; ++c) bytes[c] = state.image.at(r, c);
        return bytes;
    }
};

inline bool IsRed(const QTableWidgetItem* item) {
    return item->background().color() == QColor(255, 0, 0);
}

}  // namespace velquor::testing
