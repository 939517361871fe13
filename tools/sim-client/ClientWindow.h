#pragma once

struct _XDisplay;

namespace simclient {

// The game client's main window: a plain top-level window on the display of $DISPLAY, marked with
// this process's id (_NET_WM_PID), mapped at once and kept until the object goes.
class ClientWindow {
public:
    // Throws std::runtime_error when the display cannot be opened.
    ClientWindow(int width, int height);
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;
    ~ClientWindow();

    // Serves the display until a stop is requested or a window manager asks the window to close.
    void runUntilStopped();

private:
    bool handlePendingEvents();

    _XDisplay* display_;
    unsigned long window_ = 0;
    unsigned long deleteWindow_ = 0;
};

} // namespace simclient
