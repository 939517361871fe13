/*
 * Entry point of the simulated client: it reads settings and the command line, exiting with 2 if
 * either is malformed. With no arguments it runs one session and exits with its result. Otherwise
 * a session thread runs while the main thread waits, shows a window or ends early. A session
 * connects, retrying until a stop, publishes its descriptor so a stop can shut it down, takes the
 * key, sends the configured frames and logs frames until the reading ends.
 */
#include "sim-client/ClientArguments.h"
#include "sim-client/ClientWindow.h"
#include "sim-client/FrameLog.h"
#include "sim-client/GameLink.h"
#include "sim-client/SimClientConfig.h"
#include "sim-client/Stopping.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>

using namespace simclient;

namespace {

constexpr int exitFailure = 1;
constexpr int exitBadConfig = 2;

// One connection from the key request to the tool's close.
void runSession(const SimClientConfig& config, FrameLog* log) {
    GameLink link = GameLink::connectRetrying(config.host, config.port, config.connectTimeout,
                                              [] { return stopRequested(); });
    // Published before the check so that a later stop shuts the socket and ends a blocked awaitKey
    // or readFrame; the check covers a stop that came before publication.
    const PublishedLink published(link.fd());
    if (stopRequested()) {
        return;
    }
    link.requestKey();
    const auto key = link.awaitKey();
    if (log != nullptr) {
        log->key(key);
    }
    for (const Frame& frame : config.sends) {
        link.sendFrame(frame.command, frame.payload);
    }
    while (const auto frame = link.readFrame()) {
        if (log != nullptr) {
            log->frame(*frame);
        }
    }
}

// The session's outcome as an exit code; a failure after a stop request is the stop's doing.
int sessionExitCode(const SimClientConfig& config, FrameLog* log) {
    try {
        runSession(config, log);
    } catch (const std::exception& e) {
        // A stop shuts the socket down, which can make a pending read throw; that is reported as
        // success.
        if (stopRequested()) {
            return EXIT_SUCCESS;
        }
        std::cerr << "sim-client: " << e.what() << '\n';
        return exitFailure;
    }
    return EXIT_SUCCESS;
}

// As the game client: the session runs beside the window, and whatever becomes of it, the process
// runs on until it is stopped (or, as asked, ends early without a window).
int runAsGameClient(const SimClientConfig& config, const ClientArguments& arguments, FrameLog* log) {
    if (log != nullptr) {
        for (const auto& [name, value] : arguments.given) {
            log->argument(name, value);
        }
    }
    // The session's exit code is dropped, so in this mode only a window failure sets the process's
    // code.
    std::thread session([&config, log] { static_cast<void>(sessionExitCode(config, log)); });
    int code = EXIT_SUCCESS;
    try {
        if (config.windowMode == WindowMode::never) {
            waitForStop();
        } else if (!waitForStop(config.windowDelay) && config.windowMode == WindowMode::show) {
            ClientWindow(arguments.windowWidth(), arguments.windowHeight()).runUntilStopped();
        }
    } catch (const std::exception& e) {
        std::cerr << "sim-client: " << e.what() << '\n';
        code = exitFailure;
    }
    // Needed so the session thread's blocked read ends and join returns.
    requestStop();
    session.join();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    installStopHandlers();
    SimClientConfig config;
    ClientArguments arguments;
    std::optional<FrameLog> log;
    try {
        config = SimClientConfig::fromEnvironment();
        arguments = ClientArguments::parse({argv + 1, static_cast<std::size_t>(argc - 1)});
        if (!config.logPath.empty()) {
            log.emplace(config.logPath);
        }
    } catch (const std::exception& e) {
        std::cerr << "sim-client: " << e.what() << '\n';
        return exitBadConfig;
    }
    FrameLog* const frameLog = log ? &*log : nullptr;
    if (arguments.given.empty()) {
        return sessionExitCode(config, frameLog);
    }
    return runAsGameClient(config, arguments, frameLog);
}
