#include "XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace {

struct Geometry {
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
};

Geometry geometry(Display* display, Window window) {
    Geometry g;
    Window root = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    XGetGeometry(display, window, &root, &g.x, &g.y, &g.width, &g.height, &border, &depth);
    return g;
}

// A property of 8-bit items, of whatever type it was stored with; type 0 when it is missing.
std::pair<Atom, std::string> textProperty(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::pair<Atom, std::string> property{0, ""};
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
        property = {type, std::string(reinterpret_cast<const char*>(data), count)};
    }
    if (data != nullptr) {
        XFree(data);
    }
    return property;
}

} // namespace

TestDisplay::TestDisplay() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("the test cannot open its display");
    }
}

TestDisplay::~TestDisplay() {
    XCloseDisplay(display_);
}

TestDisplay::Window TestDisplay::createWindow(int width, int height, std::optional<long> pid,
                                              std::optional<Window> transientFor, bool mapped) const {
    const int screen = DefaultScreen(display_);
    const Window window = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                              BlackPixel(display_, screen), WhitePixel(display_, screen));
    if (pid) {
        XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&*pid), 1);
    }
    if (transientFor) {
        XSetTransientForHint(display_, window, *transientFor);
    }
    if (mapped) {
        XMapWindow(display_, window);
    }
    XSync(display_, False);
    return window;
}

void TestDisplay::unmapWindow(Window window) const {
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

void TestDisplay::destroyWindow(Window window) const {
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

TestDisplay::Window TestDisplay::topLevelAncestor(Window window) const {
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) {
            return window;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            return window;
        }
        window = parent;
    }
}

bool TestDisplay::isFramed(Window window) const {
    return topLevelAncestor(window) != window;
}

std::pair<int, int> TestDisplay::frameOrigin(Window window) const {
    const Geometry frame = geometry(display_, topLevelAncestor(window));
    return {frame.x, frame.y};
}

std::pair<int, int> TestDisplay::size(Window window) const {
    const Geometry own = geometry(display_, window);
    return {static_cast<int>(own.width), static_cast<int>(own.height)};
}

std::optional<std::string> TestDisplay::netWmName(Window window) const {
    const auto [type, bytes] = textProperty(display_, window, "_NET_WM_NAME");
    return type == XInternAtom(display_, "UTF8_STRING", False) ? std::optional(bytes) : std::nullopt;
}

std::optional<std::string> TestDisplay::wmName(Window window) const {
    const auto [type, bytes] = textProperty(display_, window, "WM_NAME");
    if (type == XInternAtom(display_, "UTF8_STRING", False)) {
        return bytes;
    }
    if (type != XA_STRING) {
        return std::nullopt;
    }
    std::string utf8;
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}
