#pragma once

#include <mutex>
#include <optional>
#include <vector>

struct _XDisplay;

namespace platform {

// One connection to the X server of $DISPLAY for the length of one call. Connections are held one at a
// time: the extension bookkeeping of libXext and libXrandr corrupts memory when threads open and close
// displays at once. X errors on it are recorded instead of ending the process.
class XConnection {
public:
    XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection();

    explicit operator bool() const { return display_ != nullptr; }
    _XDisplay* display() const { return display_; }
    unsigned long root() const;
    unsigned long atom(const char* name) const;

    // The items of a property of 32-bit format (CARDINAL, WINDOW, ATOM); none when it is missing, of
    // another type or the window is gone.
    std::optional<std::vector<unsigned long>> items(unsigned long window, const char* property,
                                                    unsigned long type) const;

    // Waits until the server has handled every request so far; false when any of them failed since
    // the connection opened.
    bool finishedWithoutError() const;

private:
    std::unique_lock<std::mutex> turn_;
    _XDisplay* display_;
};

} // namespace platform
