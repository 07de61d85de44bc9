// velquor: the programmer's window.
#include <QApplication>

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
    window.show();
    return QApplication::exec();
}
