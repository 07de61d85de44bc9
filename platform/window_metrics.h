// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layout units and fonts. Window layouts are given in twips (1/1440 inch); the screen shows
// 15 twips to a pixel. The windows ask for "宋体"; where it is missing, an installed CJK font
// stands in so Chinese captions never render as boxes.

#include <QFont>
#include <QRect>

class QComboBox;
class QWidget;

namespace velquor {

constexpr int TwipsPerPixel = 15;
constexpr int Twips(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// "宋体" at the given size, with the installed CJK fallbacks behind it.
QFont SongTiFont(double pointSize, bool bold = false);
// Any other named font ("Arial", "Times New Roman") with the same fallbacks for Chinese text.
QFont NamedFont(const QString& family, double pointSize, bool bold = false);

// Widens a window, when it needs to, so its title fits the title bar whole: the title in a bold
// face of the application's font, and room for the window's icon and buttons. A window of a fixed
// size keeps its height. Call it once the title is set.
void FitTitle(QWidget* window);

// A drop-down list opens as a list of at most 20 items with a scroll bar, never as a menu that
// fills the screen (the Time-out Timer has 40 items).
void LimitDropDownList(QComboBox* combo);

}  // namespace velquor
