/*
 * Runs the sim client as a child process with posix_spawn, giving it only a port and a log path in
 * its environment, and reads its log back. waitForExit polls without blocking and records whether
 * the child was reaped. The destructor then kills and reaps only a child not already collected,
 * and deletes the log.
 */
#include "GameClient.h"

#include "support/Files.h"
#include "support/Wait.h"

#include <csignal>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

GameClient::GameClient(std::filesystem::path logFile) : log(std::move(logFile)) {
    std::filesystem::remove(log);
    std::string path = SIM_CLIENT_PATH;
    std::string port = "QM_SIM_PORT=2002";
    std::string logVariable = "QM_SIM_LOG=" + log.string();
    char* argv[] = {path.data(), nullptr};
    char* envp[] = {port.data(), logVariable.data(), nullptr};
    if (const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp); rc != 0) {
        throw std::runtime_error("cannot start " + path + ": error " + std::to_string(rc));
    }
}

GameClient::~GameClient() {
    if (!reaped) {
        ::kill(pid, SIGKILL);
        int ignored = 0;
        ::waitpid(pid, &ignored, 0);
    }
    std::filesystem::remove(log);
}

std::vector<std::string> GameClient::logLines() const {
    return testsupport::fileLines(log);
}

std::optional<int> GameClient::waitForExit() {
    int status = 0;
    // WNOHANG makes each poll return at once; waitFor repeats it until the pid comes back or it
    // gives up.
    reaped = testsupport::waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
    if (!reaped || !WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}
