#pragma once

#include "XWindows.h"
#include "support/ChildProcess.h"
#include "support/EnvGuard.h"

#include <optional>
#include <string>

// A private Xvfb on a display number that it picks itself, made the test's $DISPLAY (and so that of
// every program the test starts) for the object's life.
class XServer {
public:
    XServer(int width = 2560, int height = 1440);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

private:
    std::optional<testsupport::ChildProcess> server_;
    std::string display_;
    std::optional<testsupport::EnvGuard> displayVariable_;
};

// openbox on the test's display, ready: a probe window it maps gets a frame. openbox announces itself
// a moment before it manages windows, and a window mapped in that gap would stay unmanaged.
class WindowManager {
public:
    WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    testsupport::ChildProcess openbox_;
    // Kept open: a connection opened later would be given the same window ids, and openbox, still
    // busy with a destroyed probe, would take a new window for it.
    TestDisplay probes_;
};
