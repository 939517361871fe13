#include "console/Program.h"

#include "console/Quillmarsh.h"
#include "console/Settings.h"
#include "platform/ClosingSignals.h"

#include <QApplication>
#include <QSocketNotifier>

namespace {

// The first closing signal runs the window's closing in whichever event loop runs at that moment: a
// message box of the load, which comes before the window's own loop, or the window's loop. The closing
// ends the process; the notifier goes off first all the same, so that a second signal can never start
// a second closing.
void closeOnSignal(int descriptor, Quillmarsh& window) {
    if (descriptor < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [notifier, &window] {
        notifier->setEnabled(false);
        window.MyForm_FormClosing();
    });
}

} // namespace

int Program::Main(int argc, char** argv) {
    // First of all: a signal that comes while the tool starts then waits for the closing instead of
    // ending the process at once.
    const int closingSignal = platform::catchClosingSignals();
    QApplication application(argc, argv);
    // Before the window exists: the core takes its settings only before their first use.
    Settings::install(Settings::read());
    Quillmarsh& window = Quillmarsh::gI();
    closeOnSignal(closingSignal, window);
    window.show();
    return QApplication::exec();
}
