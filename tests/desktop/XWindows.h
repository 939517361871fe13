#pragma once

#include <optional>
#include <string>
#include <utility>

struct _XDisplay;

// The test's own look at the windows of $DISPLAY through Xlib, apart from the code under test: it
// makes windows of its own and reads what others did to theirs. Xlib stays in the .cpp file, so Qt
// tests may include this header.
class TestDisplay {
public:
    using Window = unsigned long;

    // Throws std::runtime_error when the display cannot be opened.
    TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;
    ~TestDisplay();

    // A top-level window with _NET_WM_PID and WM_TRANSIENT_FOR where they are given.
    Window createWindow(int width, int height, std::optional<long> pid = std::nullopt,
                        std::optional<Window> transientFor = std::nullopt, bool mapped = true) const;
    void unmapWindow(Window window) const;
    void destroyWindow(Window window) const;

    // Reparented by a window manager into a frame.
    bool isFramed(Window window) const;
    // The top-left corner of the window's frame (the window itself when it has none), on the screen.
    std::pair<int, int> frameOrigin(Window window) const;
    std::pair<int, int> size(Window window) const;
    // _NET_WM_NAME as it is stored, and WM_NAME decoded from STRING (Latin-1) or UTF8_STRING.
    std::optional<std::string> netWmName(Window window) const;
    std::optional<std::string> wmName(Window window) const;

private:
    Window topLevelAncestor(Window window) const;

    _XDisplay* display_;
};
