#include "console/Program.h"

#include "console/Quillmarsh.h"
#include "console/Settings.h"

#include <QApplication>

int Program::Main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Before the window exists: the core takes its settings only before their first use.
    Settings::install(Settings::read());
    Quillmarsh::gI().show();
    return QApplication::exec();
}
