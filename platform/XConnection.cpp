#include "platform/XConnection.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

// The handler is process-wide; it records the errors of the connection of this layer and leaves
// those of anyone else's connection to the handler that was there before.
thread_local Display* ownDisplay = nullptr;
thread_local bool ownDisplayFailed = false;
std::atomic<XErrorHandler> previousHandler = nullptr;

int recordError(Display* display, XErrorEvent* event) {
    if (display == ownDisplay) {
        ownDisplayFailed = true;
        return 0;
    }
    const XErrorHandler previous = previousHandler.load();
    return previous != nullptr ? previous(display, event) : 0;
}

void installErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Automatic since libX11 1.8; older ones need it before the first connection of a threaded program.
        XInitThreads();
        previousHandler = XSetErrorHandler(recordError);
    });
}

std::mutex& connectionTurn() {
    static std::mutex turn;
    return turn;
}

} // namespace

XConnection::XConnection() : turn_(connectionTurn()), display_(nullptr) {
    installErrorHandler();
    display_ = XOpenDisplay(nullptr);
    ownDisplay = display_;
    ownDisplayFailed = false;
}

XConnection::~XConnection() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    ownDisplay = nullptr;
}

unsigned long XConnection::root() const {
    return DefaultRootWindow(display_);
}

unsigned long XConnection::atom(const char* name) const {
    return XInternAtom(display_, name, False);
}

std::optional<std::vector<unsigned long>> XConnection::items(unsigned long window, const char* property,
                                                             unsigned long type) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, window, atom(property), 0, 1L << 16, False, type,
                                          &actualType, &format, &count, &after, &data);
    std::optional<std::vector<unsigned long>> result;
    if (status == Success && data != nullptr && actualType == type && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        result.emplace(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return result;
}

bool XConnection::finishedWithoutError() const {
    XSync(display_, False);
    return !ownDisplayFailed;
}

} // namespace platform
