// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_metrics.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <algorithm>

namespace velquor {

namespace {
const QStringList& CjkFallbacks() {
    static const QStringList fallbacks{"SimSun",
                                       "宋体",
                                       "WenQuanYi Zen Hei",
                                       "WenQuanYi Micro Hei",
                                       "Noto Sans CJK SC",
                                       "Droid Sans Fallback"};
    return fallbacks;
}
}  // namespace

QFont NamedFont(const QString& family, double pointSize, bool bold) {
    QFont font;
    QStringList families{family};
    families += CjkFallbacks();
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont SongTiFont(double pointSize, bool bold) {
    return NamedFont("宋体", pointSize, bold);
}

void FitTitle(QWidget* window) {
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // The icon at the left, the close button at the right, and a margin beside each.
    const int needed =
        QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + 4 * std::max(bar, 20);
    if (window->minimumWidth() == window->maximumWidth()) {
        if (window->width() < needed) window->setFixedWidth(needed);
    } else {
        // Never below what the window's own content needs.
        window->setMinimumWidth(
            std::max({window->minimumWidth(), window->minimumSizeHint().width(), needed}));
    }
}

void LimitDropDownList(QComboBox* combo) {
    combo->setMaxVisibleItems(20);
    // Styles that open a list-only box as a menu ignore the item limit; a plain list keeps it.
    combo->setStyleSheet("QComboBox { combobox-popup: 0; }");
    combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace velquor
