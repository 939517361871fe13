#include "console/Quillmarsh.h"

#include "console/AccountTableModel.h"
#include "console/MessageBox.h"
#include "console/Settings.h"
#include "platform/CommandLine.h"
#include "platform/Processes.h"
#include "platform/Windows.h"

#include <QDesktopServices>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* clientFileName = "Jorra V2.4.3 Brenwick.exe";
constexpr const char* clientNameFragment = "Jorra V2.4.3 Brenwick";
constexpr std::int32_t defaultCellWidth = 1024;
constexpr std::int32_t defaultCellHeight = 600;
constexpr auto arrangePause = 10ms;

// Starting a client and killing every client take turns, so that a loop never starts a client that
// the closing's kill has already missed: a start either comes before the kill lists the processes or
// finds the run flag clear.
std::mutex clientStartGate;

// Called with the start gate held.
void killEveryClient() {
    for (const platform::ProcessInfo& process : platform::listProcesses()) {
        if (platform::nameContains(process, clientNameFragment)) {
            static_cast<void>(platform::killProcess(process.pid));
        }
    }
}

// The wait condition of a login, carrying the started process: true once it has a main window, which
// it then holds.
struct hasMainWindow {
    int pid;
    std::optional<platform::WindowId> window;

    bool operator()() {
        window = platform::mainWindowOf(pid);
        return window.has_value();
    }
};

// Looks again and again, briefly at first, then with pauses up to 50 ms; gives up when the client has
// exited or the time limit has passed.
std::optional<platform::WindowId> waitForMainWindow(int pid, std::chrono::milliseconds limit) {
    hasMainWindow condition{pid, std::nullopt};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto pause = 1ms;
    while (!condition()) {
        if (platform::processHasExited(pid) || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50ms));
    }
    return condition.window;
}

std::string argumentLine(const Quillmarsh::Account& row, std::int32_t width, std::int32_t height) {
    return "--username " + platform::quoteArgument(row.Username.value_or("")) + " --password " +
           platform::quoteArgument(row.Password.value_or("")) + " --server " +
           platform::quoteArgument(row.Server.value_or("")) + " --w " + std::to_string(width) + " --h " +
           std::to_string(height);
}

std::string clientTitle(const Quillmarsh::Account& row) {
    return "ID: " + std::to_string(row.ID) + " - " + row.Server.value_or("") + " - CorvaneDev";
}

// Beyond the positions X carries a window would wrap round to the other side of the screen; the farthest
// position X carries is as far as the cells go.
int screenCoordinate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, platform::lowestPosition, platform::highestPosition));
}

} // namespace

std::chrono::milliseconds Quillmarsh::mainWindowWaitLimit = 60s;

void Quillmarsh::Login(std::int32_t row) {
    try {
        if (row < 0 || row >= accountBindingSource->rowCount()) {
            return;
        }
        startClient(accountBindingSource->row(row));
    } catch (...) {
    }
}

void Quillmarsh::startClient(const Account& row) {
    try {
        const std::string arguments = argumentLine(row, clientWidth, clientHeight);
        std::optional<int> pid;
        {
            const std::lock_guard turn(clientStartGate);
            if (!isRunning) {
                return;
            }
            pid = platform::startProgram(clientFileName, arguments);
        }
        if (!pid) {
            return;
        }
        if (const auto window = waitForMainWindow(*pid, mainWindowWaitLimit)) {
            static_cast<void>(platform::setWindowTitle(*window, clientTitle(row)));
        }
    } catch (...) {
    }
}

void Quillmarsh::button7_Click() {
    const QModelIndex current = dataGridView1->currentIndex();
    if (current.isValid()) {
        Login(current.row());
    }
}

void Quillmarsh::dataGridView1_CellDoubleClick(int rowIndex, int) {
    if (rowIndex >= 0) {
        Login(rowIndex);
    }
}

void Quillmarsh::btnClose_Click() {
    if (MessageBox::ask("Bạn có chắc chắn muốn đóng tất cả client?", "Xác nhận", true)) {
        closeClient();
    }
}

void Quillmarsh::closeClientThenStop() {
    // The kill comes before the flag clears: a session thread that finds the flag clear ends its
    // connection, and a client whose connection ends may leave by itself before the kill reaches it.
    // Holding the gate across both keeps a login from starting a client in between.
    const std::lock_guard turn(clientStartGate);
    killEveryClient();
    isRunning = false;
}

void Quillmarsh::closeClient() {
    const std::lock_guard turn(clientStartGate);
    killEveryClient();
}

void Quillmarsh::btnSapXep_Click() {
    const std::int64_t screenWidth = platform::primaryScreenWidth();
    const std::int64_t w = clientWidth == -1 ? defaultCellWidth : clientWidth.load();
    const std::int64_t h = clientHeight == -1 ? defaultCellHeight : clientHeight.load();
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (const platform::ProcessInfo& process : platform::listProcesses()) {
        // The name first: it costs nothing, while a window lookup asks the X server.
        if (!platform::nameContains(process, clientNameFragment)) {
            continue;
        }
        const std::optional<platform::WindowId> window = platform::mainWindowOf(process.pid);
        if (!window || !platform::isWindowVisible(*window)) {
            continue;
        }
        if (x + w > screenWidth) {
            x = 0;
            y += h;
        }
        static_cast<void>(platform::moveWindow(*window, screenCoordinate(x), screenCoordinate(y)));
        x += w;
        std::this_thread::sleep_for(arrangePause);
    }
}

void Quillmarsh::btnLienHe_Click() {
    static_cast<void>(
        QDesktopServices::openUrl(QUrl(QString::fromStdString(Settings::current().contactUrl))));
}
