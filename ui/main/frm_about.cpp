// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frm_about.h"

#include <QLabel>
#include <QPushButton>

#include "image/catalogue.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"

namespace velquor {

// Builds a fixed-size window from labels and one button placed at absolute positions in twips,
// with no layout. Each text is looked up once for the language given, so a later language switch
// needs a new window.
frmAbout::frmAbout(Language language, QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("Help");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Twips(6720), Twips(2295));
    const QFont font = SongTiFont(10.5);

    // The dialog is the parent of each label and deletes it, so the pointer returned need not be
    // kept.
    auto label = [&](const char* name, const QRect& where, const QString& text, bool visible = true) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(where);
        l->setVisible(visible);
        return l;
    };
    QLabel* title = label("Label1", TwipsRect(1200, 240, 4335, 375),
                          Q(ProductName) + Q(Text(Word::AboutSoftware, language)));
    title->setFont(SongTiFont(15.75, true));
    // A changed copy of the title's own palette is set back, which keeps its other colours.
    QPalette darkBlue = title->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    title->setPalette(darkBlue);
    label("Label2", TwipsRect(1200, 840, 4335, 375),
          Q(Text(Word::Edition, language)) + Q(VersionText));
    label("Label3", TwipsRect(1200, 1260, 4335, 375), Q(Text(Word::AllRightsReserved, language)));
    // Label4 and Label5 stay hidden; Label5 shares its top, 1800, with the button and would
    // overlap it.
    label("Label4", TwipsRect(1200, 1560, 4335, 255), Q(Text(Word::MadeBy, language)), false);
    label("Label5", TwipsRect(1200, 1800, 4335, 255), Q(Text(Word::CustomerService, language)),
          false);

    // The button is centred: 2813 + 1095 + 2813 is 6721, against a width of 6720.
    auto* close = new QPushButton(Q(Text(Word::Ok, language)), this);
    close->setObjectName("cmdClose");
    close->setGeometry(TwipsRect(2813, 1800, 1095, 375));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace velquor
