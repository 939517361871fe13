#include "console/Quillmarsh.h"

#include "console/AccountTableModel.h"
#include "console/NumberText.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QThreadPool>

#include <limits>
#include <thread>

namespace {

constexpr auto loginPause = std::chrono::milliseconds(1000);

// Each loop holds its thread until it ends, and loops run side by side however many are started. The
// pool belongs to the application, whose end waits for the loops' threads.
QThreadPool& loginLoops() {
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool(QCoreApplication::instance());
        threads->setMaxThreadCount(std::numeric_limits<int>::max());
        return threads;
    }();
    return *pool;
}

} // namespace

int Quillmarsh::loginLoopsRunning() {
    return loginLoops().activeThreadCount();
}

Quillmarsh::LoginPass Quillmarsh::readLoginPass(std::int64_t index) {
    const int rows = accountBindingSource->rowCount();
    LoginPass pass;
    pass.goOn = isRunning && index < rows;
    if (pass.goOn && index >= 0) {
        pass.row = accountBindingSource->row(static_cast<int>(index));
    }
    return pass;
}

// One blocking call onto the user-interface thread, the only thread that touches the grid.
Quillmarsh::LoginPass Quillmarsh::readLoginPassFromLoop(std::int64_t index) {
    LoginPass pass;
    QMetaObject::invokeMethod(
        this, [this, index, &pass] { pass = readLoginPass(index); }, Qt::BlockingQueuedConnection);
    return pass;
}

void Quillmarsh::btnLoginAll_Click() {
    loginLoops().start([this] { loginAllLoop(); });
}

void Quillmarsh::loginAllLoop() {
    for (std::int64_t i = 0;; ++i) {
        const LoginPass pass = readLoginPassFromLoop(i);
        if (!pass.goOn) {
            return;
        }
        startClient(*pass.row);
        std::this_thread::sleep_for(loginPause);
    }
}

void Quillmarsh::button20_Click() {
    const std::optional<std::int32_t> first = readNumber(fromLogin->text().toStdString());
    const std::optional<std::int32_t> last = readNumber(toLogin->text().toStdString());
    if (!first || !last) {
        return;
    }
    loginLoops().start([this, a = *first, b = *last] { loginRangeLoop(a, b); });
}

void Quillmarsh::loginRangeLoop(std::int32_t first, std::int32_t last) {
    for (std::int64_t i = first; i <= last; ++i) {
        const LoginPass pass = readLoginPassFromLoop(i);
        if (!pass.goOn) {
            return;
        }
        // A row before the first is no row: that login ends at once, and the pause follows as usual.
        if (pass.row) {
            startClient(*pass.row);
        }
        std::this_thread::sleep_for(loginPause);
    }
}
