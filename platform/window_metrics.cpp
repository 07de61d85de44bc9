// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_metrics.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <QStringList>

namespace velquor {

namespace {
const QStringList& CjkFallbacks() {
    static const QStringList fallbacks{"SimSun", "宋体", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei",
                                       "Noto Sans CJK SC", "Droid Sans Fallback"};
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

QFont SongTiFont(double pointSize, bool bold) { return NamedFont("宋体", pointSize, bold); }

void LimitDropDownList(QComboBox* combo) {
    combo->setMaxVisibleItems(20);
    // Styles that open a list-only box as a menu ignore the item limit; a plain list keeps it.
    combo->setStyleSheet("QComboBox { combobox-popup: 0; }");
    combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace velquor
