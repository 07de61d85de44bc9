// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velquor {

namespace {
// Paints the toolbar pictures and the program icon with QPainter calls on a transparent pixmap, so
// no image files are loaded. Shapes are laid out on a grid of kSize by kSize units: ToolbarIcon
// paints one unit to a pixel, while ProgramIcon scales the same grid up to 64 pixels. The helpers
// leave their own pen and brush set in the painter, so whatever is drawn after them has to choose
// its own.
constexpr int kSize = 24;

// body is the case alone. The antenna rises above it by 35% of its height, so callers leave that
// room free: a body with top 9 and height 13 has its antenna tip at 9 - 4.55 = 4.45.
void DrawRadio(QPainter& p, const QRectF& body) {
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    p.setBrush(QColor(60, 60, 70));
    p.drawLine(QPointF(body.left() + body.width() * 0.25, body.top()),
               QPointF(body.left() + body.width() * 0.25, body.top() - body.height() * 0.35));
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(QColor(120, 200, 120));
    p.drawRect(QRectF(body.left() + 2, body.top() + 2, body.width() - 4, body.height() * 0.3));
}

void DrawArrow(QPainter& p, QPointF from, QPointF to, QColor color) {
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // from and to must differ, because the direction is divided by this length.
    const double length = std::hypot(d.x(), d.y());
    const QPointF unit = d / length, normal(-unit.y(), unit.x());
    QPainterPath head;
    // The head reaches 2 units past to and starts 5 units before it, 8 units wide. For the Read
    // arrow ending at (21, 12) the tip is at x = 23 and the base runs from (16, 8) to (16, 16).
    head.moveTo(to + unit * 2);
    head.lineTo(to - unit * 5 + normal * 4);
    head.lineTo(to - unit * 5 - normal * 4);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(head);
}

void DrawDocument(QPainter& p) {
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(15, 2);
    page.lineTo(20, 7);
    page.lineTo(20, 22);
    page.lineTo(5, 22);
    page.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(15, 2), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(20, 7));
}
}  // namespace

// A key that matches no branch gives a fully transparent icon, not a null one.
QIcon ToolbarIcon(const QString& key) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == "New") {
        DrawDocument(p);
        p.setPen(QPen(QColor(230, 180, 0), 2));
        p.drawLine(QPointF(4, 6), QPointF(10, 12));
        p.drawLine(QPointF(10, 6), QPointF(4, 12));
    } else if (key == "Open") {
        p.setPen(QPen(QColor(120, 90, 20), 1.2));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2, 6, 18, 14));
        p.setBrush(QColor(250, 220, 120));
        QPainterPath flap;
        flap.moveTo(2, 20);
        flap.lineTo(7, 11);
        flap.lineTo(23, 11);
        flap.lineTo(19, 20);
        flap.closeSubpath();
        p.drawPath(flap);
    } else if (key == "Save") {
        p.setPen(QPen(QColor(20, 40, 90), 1.2));
        p.setBrush(QColor(50, 90, 170));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(6, 13, 12, 8));
    } else if (key == "Read") {
        DrawRadio(p, QRectF(3, 9, 8, 13));
        DrawArrow(p, QPointF(12, 12), QPointF(21, 12), QColor(0, 130, 0));
    } else if (key == "Write") {
        DrawRadio(p, QRectF(13, 9, 8, 13));
        DrawArrow(p, QPointF(2, 12), QPointF(11, 12), QColor(200, 60, 0));
    } else if (key == "Tunning") {
        p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 19), QPointF(14, 10));
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16.5, 7.5), 4.5, 4.5);
    } else if (key == "Help") {
        p.setPen(QPen(QColor(20, 60, 150), 1.2));
        p.setBrush(QColor(60, 120, 210));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        QFont font = p.font();
        font.setBold(true);
        // A size in pixels, unlike one in points, does not grow with the screen's resolution, so
        // the glyph keeps its proportion to the circle.
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, "?");
    }
    p.end();
    return QIcon(pixmap);
}

QIcon ProgramIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(64.0 / kSize, 64.0 / kSize);
    DrawRadio(p, QRectF(7, 7, 10, 16));
    p.end();
    return QIcon(pixmap);
}

}  // namespace velquor
