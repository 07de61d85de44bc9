// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/status_panel.h"

#include <QFontMetrics>
#include <algorithm>

namespace velquor {

void StatusPanel::setWholeText(const QString& text) {
    whole_ = text;
    setToolTip(text);
    elide();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void StatusPanel::elide() {
    // The room inside the frame, less the indent the text keeps from the panel's edge.
    const int room = contentsRect().width() - 2 * std::max(indent(), 0);
    setText(fontMetrics().elidedText(whole_, Qt::ElideMiddle, std::max(room, 0)));
}

}  // namespace velquor
