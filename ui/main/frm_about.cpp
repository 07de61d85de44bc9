#include "ui/main/frm_about.h"

#include <QLabel>
#include <QPushButton>

#include "image/texts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"

namespace velquor {

frmAbout::frmAbout(Language language, QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("Help");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Twips(6720), Twips(2295));
    const bool zh = language == Language::Chinese;
    const QFont font = SongTiFont(10.5);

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
                          Q(ProductName) + (zh ? QString(" 写频软件") : QString(" Software")));
    title->setFont(SongTiFont(15.75, true));
    QPalette darkBlue = title->palette();
    darkBlue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    title->setPalette(darkBlue);
    label("Label2", TwipsRect(1200, 840, 4335, 375), (zh ? QString("版本 ") : QString("Edition ")) + Q(VersionText));
    label("Label3", TwipsRect(1200, 1260, 4335, 375), zh ? QString("版权所有，保留一切权利") : QString("All rights reserved"));
    label("Label4", TwipsRect(1200, 1560, 4335, 255), zh ? "Velquor 出品" : "Made by Velquor", false);
    label("Label5", TwipsRect(1200, 1800, 4335, 255), zh ? "客户服务" : "Customer service", false);

    auto* close = new QPushButton(Q(ResourceText(text_id::Ok, language)), this);
    close->setObjectName("cmdClose");
    close->setGeometry(TwipsRect(2813, 1800, 1095, 375));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace velquor
