// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/channel_card.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <array>
#include <vector>

#include "document/channel_card_content.h"
#include "image/catalogue.h"


namespace velquor {

namespace {
// Lays out a channel card on any paged Qt device and wraps that for PDF, in memory or in a file.
// PrintChannelCard() builds a CardPainter, which takes its content and measures from the card and
// device, then draws heading, table and settings in that order. The three parts share the cursor
// y_, which each moves down and room() sets back to 0 on a new page. The page layout must be set
// on the device before the painter is made, since the page size is read once.
QString Q8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shares of the page's width for the nine columns, wide enough for a frequency and a DCS code.
constexpr std::array<int, 9> kShares{5, 16, 10, 16, 10, 9, 12, 10, 12};

// Draws the card's content page by page with QPainter: the text is laid out once per cell, so 128
// channels take a few milliseconds, and every length is in the device's own pixels, so point
// sizes are points on paper whatever screen (or none) the program runs with.
class CardPainter {
public:
    // The initialisers run in the order the members are declared, so the content is complete
    // before the painter opens the device. The device is held by reference and must outlive this
    // object.
    CardPainter(const ChannelCard& card, QPagedPaintDevice& device)
        : content_(BuildChannelCard(card.image, card.band, card.fileName,
                                    card.date.toString(Qt::ISODate).toStdString(), card.locale)),
          device_(device), painter_(&device) {
        const int dpi = device.logicalDpiY();
        // Only the size of the printable area is kept, with its corner at 0,0, because the
        // painter's own origin already lies inside the margins.
        page_ = QRectF(QPointF(0, 0), device.pageLayout().paintRectPixels(dpi).size());
        body_.setPointSizeF(9);
        // No ligatures: a PDF reader that searches or copies the text finds "Off" as typed.
        body_.setStyleStrategy(QFont::PreferNoShaping);
        bold_ = body_;
        bold_.setBold(true);
        title_ = bold_;
        title_.setPointSizeF(15);
        painter_.setFont(body_);
        // Measured against the device rather than the screen, after the body font is set on the
        // painter. The other lengths follow from it: a line of 100 pixels gives rows of 145 and a
        // padding of 30.
        line_ = QFontMetricsF(painter_.font(), &device_).height();
        row_ = line_ * 1.45;
        pad_ = line_ * 0.3;
    }

    // False when the painter could not start on the device; nothing may be drawn then.
    bool ok() const { return painter_.isActive(); }

    void draw() {
        heading();
        table();
        settings();
    }

private:

    // Room for height more on this page, or a new page.
    bool room(double height) {
        // A block that ends exactly at the page's lower edge still fits. The result tells the
        // table when to repeat its heads.
        if (y_ + height <= page_.height()) return false;
        device_.newPage();
        y_ = 0;
        return true;
    }

    void text(const QRectF& box, const QString& s, const QFont& font,
              int align = Qt::AlignLeft | Qt::AlignVCenter) {
        // The font is set before measuring, so the text is shortened with the metrics it is drawn
        // in. It stays set on the painter, so code that measures afterwards has to set its own
        // first.
        painter_.setFont(font);
        const QString shown =
            painter_.fontMetrics().elidedText(s, Qt::ElideRight, static_cast<int>(box.width()));
        painter_.drawText(box, align, shown);
    }

    void heading() {
        painter_.setFont(title_);
        const double titleHeight = QFontMetricsF(painter_.font(), &device_).height();
        text({0, 0, page_.width(), titleHeight}, Q8(content_.title), title_);
        y_ = titleHeight + pad_;
        // Each fact gets a quarter of the width: on a page 4000 wide they start at 0, 1000, 2000
        // and 3000, so a fifth would begin past the right edge.
        const double quarter = page_.width() / 4;
        for (std::size_t i = 0; i < content_.facts.size(); ++i) {
            const double x = quarter * static_cast<double>(i);
            painter_.setFont(bold_);
            const QString label = Q8(content_.facts[i].first) + ' ';
            const double labelWidth =
                QFontMetricsF(painter_.font(), &device_).horizontalAdvance(label);
            // The box is wider than the label by the padding, because text() cuts the width to
            // whole pixels and would otherwise shorten a label that just fits.
            text({x, y_, labelWidth + pad_, line_}, label, bold_);
            text({x + labelWidth, y_, quarter - labelWidth - pad_, line_},
                 Q8(content_.facts[i].second), body_);
        }
        y_ += line_ * 2;
    }

    // Draws one row at y_ and moves below it. The grey background comes first, or it would cover
    // the lines. The pen changes back and forth, grey for lines and black for text, and is left
    // black for whatever follows.
    void columnRow(const std::array<QString, 9>& cells, bool header) {
        double x = 0;
        if (header) painter_.fillRect(QRectF(0, y_, page_.width(), row_), QColor(224, 224, 224));
        painter_.setPen(QColor(128, 128, 128));
        painter_.drawLine(QLineF(0, y_ + row_, page_.width(), y_ + row_));
        if (header) painter_.drawLine(QLineF(0, y_, page_.width(), y_));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The shares add up to 100, so the last column ends at the page's right edge. On a
            // width of 4000 the first column takes 200 and the second 640.
            const double width = page_.width() * kShares[c] / 100.0;
            painter_.drawLine(QLineF(x, y_, x, y_ + row_));
            painter_.setPen(Qt::black);
            const int align =
                (c == 0 && !header ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            text({x + pad_, y_, width - 2 * pad_, row_}, cells[c], header ? bold_ : body_, align);
            painter_.setPen(QColor(128, 128, 128));
            x += width;
        }
        painter_.drawLine(QLineF(page_.width(), y_, page_.width(), y_ + row_));
        painter_.setPen(Qt::black);
        y_ += row_;
    }

    // The used channels, the column heads repeated on top of every page the table runs onto.
    void table() {
        text({0, y_, page_.width(), line_}, Q8(content_.channelsInUse), body_);
        y_ += line_ * 1.3;
        const std::array<QString, 9> heads = Row(content_.headers);
        columnRow(heads, true);
        for (const auto& channel : content_.channels) {
            // Asked before each row, so no row is split between pages and the heads stand above
            // the first row of a new one.
            if (room(row_)) columnRow(heads, true);
            columnRow(Row(channel), false);
        }
    }

    static std::array<QString, 9> Row(const std::array<std::string, 9>& texts) {
        std::array<QString, 9> row;
        for (std::size_t c = 0; c < texts.size(); ++c) row[c] = Q8(texts[c]);
        return row;
    }

    // The thirteen settings as the panel shows them, label and item, in two columns.
    void settings() {
        const int count = static_cast<int>(content_.settings.size());
        // Rounded up so that an odd count puts the extra setting on the left: 13 settings make 7
        // rows, with 0 to 6 on the left and 7 to 12 on the right.
        const int rows = (count + 1) / 2;
        y_ += line_;
        // Asks for title and rows together, so the block moves to the next page whole. With 7 rows
        // that is 11.75 line heights. On a new page the gap added above is lost, as y_ starts
        // again at 0.
        room(line_ * 1.6 + rows * row_);
        QFont heading = bold_;
        heading.setPointSizeF(11);
        text({0, y_, page_.width(), line_ * 1.6}, Q8(content_.settingsTitle), heading);
        y_ += line_ * 1.6;
        const double half = page_.width() / 2;
        for (int r = 0; r < rows; ++r) {
            for (const int i : {r, r + rows}) {
                // Leaves the last cell on the right empty when the count is odd: with 13 settings,
                // row 6 would ask for index 13.
                if (i >= count) continue;
                const double x = i < rows ? 0 : half;
                const auto& [label, item] = content_.settings[static_cast<std::size_t>(i)];
                text({x, y_, half * 0.55, row_}, Q8(label), bold_);
                text({x + half * 0.55, y_, half * 0.45, row_}, Q8(item), body_);
            }
            y_ += row_;
        }
    }

    const ChannelCardContent content_;
    QPagedPaintDevice& device_;
    QPainter painter_;
    QRectF page_;
    QFont body_, bold_, title_;
    double line_ = 0, row_ = 0, pad_ = 0, y_ = 0;
};
}  // namespace

// Returns false without drawing when the device cannot be painted on. The painter ends its work on
// the device when it goes out of scope here.
bool PrintChannelCard(const ChannelCard& card, QPagedPaintDevice& device) {
    CardPainter painter(card, device);
    if (!painter.ok()) return false;
    painter.draw();
    return true;
}

QByteArray ChannelCardPdf(const ChannelCard& card, QPageSize::PageSizeId paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open before the writer is given it, and it outlives the writer, which
    // still writes while being destroyed.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Set before PrintChannelCard, whose painter takes the page size from this layout.
        writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(QString::fromUtf8(Text(Word::CardTitle, card.locale.language)));
        writer.setCreator(QStringLiteral("velquor"));
        PrintChannelCard(card, writer);
    }  // the writer finishes the file as it goes
    return bytes;
}

FileWriteResult WriteChannelCardPdf(const ChannelCard& card, QPageSize::PageSizeId paper,
                                    const std::filesystem::path& output,
                                    std::span<const std::filesystem::path> inputs) {
    // The whole PDF is made in memory first, so the output is not touched until every byte is
    // ready.
    const QByteArray pdf = ChannelCardPdf(card, paper);
    return WriteFileAtomically(output,
                               std::span(reinterpret_cast<const std::uint8_t*>(pdf.constData()),
                                         static_cast<std::size_t>(pdf.size())),
                               inputs);
}

// Goes by the locale's territory and not its language, so English gives Letter in the United
// States and A4 in Britain.
QPageSize::PageSizeId UsualPaper(const QLocale& locale) {
    switch (locale.territory()) {
        case QLocale::UnitedStates:
        case QLocale::Canada:
        case QLocale::Mexico:
            return QPageSize::Letter;
        default:
            return QPageSize::A4;
    }
}

}  // namespace velquor
