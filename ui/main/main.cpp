// velquor: the programmer's window.
#include <QApplication>
#include <QScreen>

#include "platform/window_metrics.h"
#include "ui/main/frm_main.h"
#include "ui/main/toolbar_icons.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Velquor");
    QApplication::setApplicationName("Velquor");
    QApplication::setWindowIcon(velquor::ProgramIcon());
    QApplication::setFont(velquor::SongTiFont(9));

    velquor::frmMain window;
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
