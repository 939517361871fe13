#pragma once

#include "sim-client/GameLink.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simclient {

// What the window side does when the client is started with the game client's command line.
enum class WindowMode {
    show,  // shows the window after the delay and keeps it until stopped
    never, // runs until stopped without ever showing a window
    exit,  // ends after the delay without having shown a window
};

// What one run of the simulated client does, from the environment.
struct SimClientConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 2002;
    std::chrono::milliseconds connectTimeout{10000};
    std::string logPath; // empty: no log
    std::vector<Frame> sends;
    WindowMode windowMode = WindowMode::show;
    std::chrono::milliseconds windowDelay{0};

    // Reads QM_SIM_HOST, QM_SIM_PORT, QM_SIM_CONNECT_TIMEOUT_MS, QM_SIM_LOG, QM_SIM_SEND, QM_SIM_WINDOW
    // (show, never or exit) and QM_SIM_WINDOW_DELAY_MS through lookup (null for an unset variable). Throws
    // std::invalid_argument on a malformed value.
    static SimClientConfig fromEnvironment(const std::function<const char*(const char*)>& lookup);
    static SimClientConfig fromEnvironment();
};

// "command:hex,command:hex", e.g. "5:,7:0102"; an empty text gives no frames.
std::vector<Frame> parseFrameList(const std::string& text);

} // namespace simclient
