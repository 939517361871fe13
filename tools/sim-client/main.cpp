#include "sim-client/FrameLog.h"
#include "sim-client/GameLink.h"
#include "sim-client/SimClientConfig.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <sys/socket.h>

using namespace simclient;

namespace {

constexpr int exitFailure = 1;
constexpr int exitBadConfig = 2;

std::atomic<bool> stopRequested{false};
// The connected socket, for the stop handler: shutting it down ends a blocked read like a close by
// the tool would, without the handler touching anything else.
std::atomic<int> linkFd{-1};

void onStopSignal(int) {
    stopRequested.store(true);
    if (const int fd = linkFd.load(); fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
    }
}

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

class PublishedLink {
public:
    explicit PublishedLink(const GameLink& link) { linkFd.store(link.fd()); }
    PublishedLink(const PublishedLink&) = delete;
    PublishedLink& operator=(const PublishedLink&) = delete;
    ~PublishedLink() { linkFd.store(-1); }
};

// One connection from the key request to the tool's close.
void runSession(const SimClientConfig& config) {
    std::optional<FrameLog> log;
    if (!config.logPath.empty()) {
        log.emplace(config.logPath);
    }
    GameLink link = GameLink::connectRetrying(config.host, config.port, config.connectTimeout,
                                              [] { return stopRequested.load(); });
    const PublishedLink published(link);
    if (stopRequested.load()) {
        return;
    }
    link.requestKey();
    const auto key = link.awaitKey();
    if (log) {
        log->key(key);
    }
    for (const Frame& frame : config.sends) {
        link.sendFrame(frame.command, frame.payload);
    }
    while (const auto frame = link.readFrame()) {
        if (log) {
            log->frame(*frame);
        }
    }
}

} // namespace

int main() {
    installStopHandlers();
    SimClientConfig config;
    try {
        config = SimClientConfig::fromEnvironment();
    } catch (const std::exception& e) {
        std::cerr << "sim-client: " << e.what() << '\n';
        return exitBadConfig;
    }
    try {
        runSession(config);
    } catch (const std::exception& e) {
        if (stopRequested.load()) {
            return EXIT_SUCCESS;
        }
        std::cerr << "sim-client: " << e.what() << '\n';
        return exitFailure;
    }
    return EXIT_SUCCESS;
}
