// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/channel_card.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_plan.h"
#include "image/channel_value.h"
#include "image/function_settings.h"
#include "image/radio_model.h"

namespace velquor {

namespace {
QString Html(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

QString Word_(Word word, Language language) {
    return Html(Text(word, language));
}

// Model, band, file and date on one line above the table.
QString Heading(const ChannelCard& card, int used) {
    const Language lang = card.locale.language;
    const QString model = Word_(card.model == ModelT54 ? Word::ModelT54 : Word::ModelK37, lang);
    const QString file = card.fileName.empty() ? Word_(Word::Untitled, lang) : Html(card.fileName);
    auto fact = [](const QString& label, const QString& value) {
        return QStringLiteral("<td><b>%1</b>&nbsp;%2</td>").arg(label, value);
    };
    return QStringLiteral(
               "<h2>%1</h2><table width=\"100%\" cellpadding=\"2\"><tr>%2%3%4%5</tr>"
               "</table><p>%6</p>")
        .arg(Word_(Word::CardTitle, lang), fact(Word_(Word::Model, lang), model),
             fact(Word_(Word::Range, lang), Html(BandText(card.band))),
             fact(Word_(Word::CardFile, lang), file),
             fact(Word_(Word::CardDate, lang), card.date.toString(Qt::ISODate)),
             Html(Fill(Word::CardChannelsInUse, lang, std::to_string(used))));
}

// The channel table: the grid's nine columns, one row per used channel. The header row is the
// table's heading, which Qt repeats at the top of every page the table runs onto.
QString ChannelTable(const ChannelCard& card, int& used) {
    QString html = QStringLiteral(
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
        "style=\"border-collapse: collapse; border-color: #808080;\"><thead><tr>");
    // Shares of the page's width, wide enough for a frequency and a DCS code on one line.
    constexpr int widths[] = {6, 14, 11, 14, 11, 9, 12, 11, 12};
    for (int c = 0; c <= ChannelTexts::Columns; ++c)
        html += QStringLiteral("<th bgcolor=\"#e0e0e0\" width=\"%1%\">%2</th>")
                    .arg(widths[c])
                    .arg(Html(ChannelColumnHeader(c, card.locale.language)));
    html += QStringLiteral("</tr></thead>");
    used = 0;
    for (int n = 0; n < ChannelsOfModel(card.model); ++n) {
        const auto channel = ReadChannel(card.image, n);
        if (!channel) continue;
        ++used;
        const ChannelTexts texts = RenderChannel(*channel, card.locale);
        html += QStringLiteral("<tr><td align=\"right\">%1</td>").arg(n + 1);
        for (int c = 1; c <= ChannelTexts::Columns; ++c)
            html += QStringLiteral("<td style=\"white-space: nowrap\">%1</td>")
                        .arg(Html(texts.column(c)));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The thirteen settings as the panel shows them, label and item, in two columns.
QString Settings(const ChannelCard& card) {
    const Language lang = card.locale.language;
    const auto shown = ShownFunctionItems(card.image, card.locale);
    QString html = QStringLiteral("<h3>%1</h3><table cellpadding=\"2\" width=\"100%\">")
                       .arg(Word_(Word::FunctionSettings, lang));
    constexpr int rows = (FunctionSettingCount + 1) / 2;
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (const int i : {r, r + rows}) {
            if (i >= FunctionSettingCount) continue;
            html += QStringLiteral("<td><b>%1</b></td><td>%2</td>")
                        .arg(Html(FunctionSettingLabel(i, lang)), Html(shown[i]));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}
}  // namespace

void FillChannelCard(const ChannelCard& card, QTextDocument& document) {
    QFont font = document.defaultFont();
    font.setPointSizeF(9);
    // No ligatures: a PDF reader that searches or copies the text must find "Off" as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    int used = 0;
    const QString table = ChannelTable(card, used);
    document.setHtml(QStringLiteral("<html><body>") + Heading(card, used) + table + Settings(card) +
                     QStringLiteral("</body></html>"));
}

void PrintChannelCard(const ChannelCard& card, QPagedPaintDevice& device) {
    // Laid out on the device itself, at its resolution and on its page's printable area, so the
    // point sizes are points on paper whatever screen (or none) the program runs with.
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    document.setDocumentMargin(0);
    FillChannelCard(card, document);
    document.print(&device);
}

QByteArray ChannelCardPdf(const ChannelCard& card, QPageSize::PageSizeId paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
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
    const QByteArray pdf = ChannelCardPdf(card, paper);
    return WriteFileAtomically(output,
                               std::span(reinterpret_cast<const std::uint8_t*>(pdf.constData()),
                                         static_cast<std::size_t>(pdf.size())),
                               inputs);
}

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
