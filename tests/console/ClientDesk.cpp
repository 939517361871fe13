/*
 * Builds a simulated desk for the window's client controls and inspects what the clients left
 * behind. The constructor sets up the X server, a refusing port, the environment the clients read
 * and a copy of the simulated client, in that order, and only then the window. The destructor
 * clears the run flag and waits for the login loops before killing leftover clients, so no loop
 * can start a client after the kill. runningClients finds clients by their executable path under
 * /proc. startedUsernames decodes the shared log, and titleOf reads a client window's name from
 * the display.
 */
#include "ClientDesk.h"

#include "XWindows.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/Wait.h"

#include "console/AccountTableModel.h"
#include "platform/Windows.h"
#include "sim-client/Hex.h"

#include <QCoreApplication>

#include <csignal>

using testsupport::waitFor;

namespace fs = std::filesystem;

// Members are built in declaration order, so the environment is already set when the client is
// copied and the window is made. The clients are sent to a port that refuses them, with no connect
// timeout, and all log to one file.
ClientDesk::ClientDesk(bool windowManager, int screenWidth, int screenHeight)
    : server_(screenWidth, screenHeight), logPath_(sandbox_.root() / "clients.log"),
      environment_({{"QM_SIM_PORT", std::to_string(refusing_.port())},
                    {"QM_SIM_CONNECT_TIMEOUT_MS", "0"},
                    {"QM_SIM_LOG", logPath_.string()}}) {
    if (windowManager) {
        windowManager_.emplace();
    }
    // runningClients recognises the clients by exactly this path.
    client_.emplace(testsupport::simClientPath(), working_.path() / clientFile);
    Quillmarsh::isRunning = true;
    Quillmarsh::clientWidth = -1;
    Quillmarsh::clientHeight = -1;
    // Built last, so it sees the run flag and the -1 sizes set just above.
    window_.emplace();
}

ClientDesk::~ClientDesk() {
    Quillmarsh::isRunning = false;
    waitForLoginLoops();
    for (const Client& client : runningClients()) {
        ::kill(client.pid, SIGKILL);
    }
}

void ClientDesk::addRow(const std::string& username, const std::string& password, const std::string& server) {
    AccountTableModel& rows = *window_->accountBindingSource;
    // Each row's ID is the row count before it, so rows get IDs 0, 1, 2 in order.
    rows.append({rows.rowCount(), username, password, server, "note"});
}

bool ClientDesk::waitForLoginLoops(std::chrono::milliseconds patience) {
    return waitFor(
        [] {
            // Events are pumped on each poll while the loops are waited for.
            QCoreApplication::processEvents();
            return Quillmarsh::loginLoopsRunning() == 0;
        },
        patience);
}

std::vector<ClientDesk::Client> ClientDesk::runningClients() const {
    std::vector<Client> clients;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        // Processes whose exe cannot be read give an error and are skipped, like every process not
        // started from this desk's copy.
        if (fs::read_symlink(entry.path() / "exe", error) != working_.path() / clientFile || error) {
            continue;
        }
        const std::string commandLine = testsupport::readFile(entry.path() / "cmdline");
        Client client{std::stoi(entry.path().filename().string()), {}};
        // cmdline holds NUL-terminated arguments; starting past the first NUL skips the program
        // name. For example "prog\0--w\0800\0" gives {"--w", "800"}.
        for (std::size_t start = commandLine.find('\0') + 1; start < commandLine.size();) {
            const std::size_t end = commandLine.find('\0', start);
            client.arguments.push_back(commandLine.substr(start, end - start));
            start = end + 1;
        }
        clients.push_back(std::move(client));
    }
    return clients;
}

std::vector<std::string> ClientDesk::startedUsernames() const {
    std::vector<std::string> names;
    for (const std::string& line : testsupport::fileLines(logPath_)) {
        if (line.starts_with("arg username ")) {
            // 13 is the length of "arg username ". A "-" stands for an empty name, since no hex
            // follows it.
            const std::string hex = line.substr(13);
            const auto bytes = hex == "-" ? std::vector<std::uint8_t>{} : simclient::fromHex(hex);
            names.emplace_back(bytes.begin(), bytes.end());
        }
    }
    return names;
}

std::optional<std::string> ClientDesk::titleOf(int pid) const {
    const std::optional<platform::WindowId> window = platform::mainWindowOf(pid);
    // A client without a main window has no title.
    if (!window) {
        return std::nullopt;
    }
    return TestDisplay().netWmName(*window);
}
