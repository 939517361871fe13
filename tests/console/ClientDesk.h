#pragma once

#include "XServer.h"
#include "support/EnvGuard.h"
#include "support/LoopbackPort.h"
#include "support/ProgramCopy.h"
#include "support/Sandbox.h"
#include "support/ScratchFolder.h"

#include "console/Quillmarsh.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Everything the client controls of the window act on: the window without its load but with the run
// flag set, a private X server (with openbox on request), and the simulated game client under the
// client's file name in a working folder of the test's own. The clients stay away from any tool
// listening on this machine and log their arguments to one file. Whatever client is left is killed.
class ClientDesk {
public:
    static constexpr const char* clientFile = "Jorra V2.4.3 Brenwick.exe";

    explicit ClientDesk(bool windowManager = false, int screenWidth = 2560, int screenHeight = 1440);
    ClientDesk(const ClientDesk&) = delete;
    ClientDesk& operator=(const ClientDesk&) = delete;
    ~ClientDesk();

    Quillmarsh& window() { return *window_; }
    void addRow(const std::string& username, const std::string& password, const std::string& server);
    void removeClientProgram() { client_.reset(); }

    // Pumps the window's events until no login loop runs; false when one still runs after the patience.
    bool waitForLoginLoops(std::chrono::milliseconds patience = std::chrono::seconds(30));

    struct Client {
        int pid;
        std::vector<std::string> arguments; // after the program name
    };
    // The clients started from this desk's folder that still run, in /proc order (that of the arrange).
    std::vector<Client> runningClients() const;
    // The user name of every client started so far, in the order their logs came.
    std::vector<std::string> startedUsernames() const;
    std::optional<std::string> titleOf(int pid) const;

private:
    testsupport::Sandbox sandbox_;
    XServer server_;
    std::optional<WindowManager> windowManager_;
    testsupport::RefusingPort refusing_;
    std::filesystem::path logPath_;
    testsupport::EnvGuard environment_;
    testsupport::WorkingFolder working_;
    std::optional<testsupport::ProgramCopy> client_;
    std::optional<Quillmarsh> window_;
};
