/*
 * Works on top-level X windows through a fresh XConnection per public call. Lookups prefer the
 * window manager's _NET_CLIENT_LIST, but only after checking that the manager named on the root
 * still answers; otherwise they use the root's children. Titles are written as raw properties. A
 * move is sent as a _NET_MOVERESIZE_WINDOW request when the manager lists the window and supports
 * that request; otherwise XMoveWindow moves it directly. Calls that change a window end with
 * finishedWithoutError, which syncs and reports whether the server rejected a request.
 */
#include "platform/Windows.h"

#include "platform/XConnection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace platform {
namespace {

// The window manager that _NET_SUPPORTING_WM_CHECK names, if it still runs: its check window names
// itself as well.
bool windowManagerRuns(const XConnection& x) {
    // A property left by a manager that has quit points to a window that is gone or no longer
    // names itself, so the second read fails.
    const auto check = x.items(x.root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (!check || check->empty()) {
        return false;
    }
    const auto own = x.items(check->front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return own && !own->empty() && own->front() == check->front();
}

std::vector<WindowId> managedWindows(const XConnection& x) {
    if (!windowManagerRuns(x)) {
        return {};
    }
    // A missing or mistyped list gives an empty vector, which sends mainWindowOf to the root's
    // children instead.
    return x.items(x.root(), "_NET_CLIENT_LIST", XA_WINDOW).value_or(std::vector<WindowId>{});
}

std::vector<WindowId> rootChildren(const XConnection& x) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> windows;
    // XQueryTree lists the children bottom to top in stacking order; a failed query leaves the
    // list empty.
    if (XQueryTree(x.display(), x.root(), &root, &parent, &children, &count) != 0 && children != nullptr) {
        windows.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

bool isViewable(const XConnection& x, WindowId window) {
    XWindowAttributes attributes{};
    // IsViewable requires the window and all its ancestors to be mapped; a mapped window under an
    // unmapped parent is IsUnviewable.
    return XGetWindowAttributes(x.display(), window, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool isMainWindowOf(const XConnection& x, WindowId window, int pid) {
    const auto owner = x.items(window, "_NET_WM_PID", XA_CARDINAL);
    // _NET_WM_PID is set by the client itself, so a window that lacks it is never matched.
    if (!owner || owner->empty() || owner->front() != static_cast<unsigned long>(pid)) {
        return false;
    }
    Window transientFor = 0;
    // XGetTransientForHint returns 0 when the property is absent, so dialogs and other transient
    // windows are skipped.
    return isViewable(x, window) && XGetTransientForHint(x.display(), window, &transientFor) == 0;
}

// The title in Latin-1 where every character has a place there; none for other text and for bytes
// that are no UTF-8.
std::optional<std::string> latin1(const std::string& utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // C2 and C3 lead the two-byte sequences for U+0080 to U+00FF. Example: é is C3 A9, and
            // (0x03 << 6) | 0x29 gives 0xE9. The bounds check above keeps ++i inside the string.
            text += static_cast<char>((byte & 0x03) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            // Any other byte lies beyond Latin-1 or is not UTF-8, so the caller falls back to
            // writing the title as UTF8_STRING.
            return std::nullopt;
        }
    }
    return text;
}

// WM_NAME as STRING (Latin-1) where the title fits, as ICCCM readers expect, else as UTF8_STRING.
// Built here rather than by Xlib's converters, which depend on the process's locale and silently lose
// characters under the C locale.
void setWmName(const XConnection& x, WindowId window, const std::string& utf8) {
    const std::optional<std::string> narrow = latin1(utf8);
    const std::string& bytes = narrow ? *narrow : utf8;
    // Format 8 with the length in bytes; no terminating zero is stored in the property.
    XChangeProperty(x.display(), window, XA_WM_NAME, narrow ? XA_STRING : x.atom("UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

// Asks the window manager to move the client window itself (static gravity) to where its frame's
// top-left corner lands on (x, y); the size is left out of the request.
void askWindowManagerToMove(const XConnection& x, WindowId window, int left, int top) {
    // The extents are left, right, top and bottom; only left and top shift the target.
    const auto extents = x.items(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    const bool framed = extents && extents->size() == 4;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.atom("_NET_MOVERESIZE_WINDOW");
    event.xclient.format = 32;
    // Bits 8 and 9 say x and y are given; the width and height bits 10 and 11 stay clear.
    constexpr long xFlag = 1L << 8;
    constexpr long yFlag = 1L << 9;
    // Source indication 2 in bits 12 to 15 marks the request as coming from a pager, not an
    // application, in EWMH terms.
    constexpr long fromPager = 2L << 12;
    event.xclient.data.l[0] = StaticGravity | xFlag | yFlag | fromPager;
    // Static gravity places the client itself, so the frame's border is added. Example: with a
    // 4-pixel left border, asking for x 100 puts the client at 104 and the frame at 100.
    event.xclient.data.l[1] = left + (framed ? static_cast<long>((*extents)[0]) : 0);
    event.xclient.data.l[2] = top + (framed ? static_cast<long>((*extents)[2]) : 0);
    // EWMH requests go to the root with these masks so that the window manager, which redirects
    // substructure there, receives them.
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool windowManagerMoves(const XConnection& x, WindowId window) {
    const std::vector<WindowId> managed = managedWindows(x);
    // A window missing from the client list, or any window when no manager runs, is moved directly
    // instead.
    if (std::find(managed.begin(), managed.end(), window) == managed.end()) {
        return false;
    }
    const auto supported = x.items(x.root(), "_NET_SUPPORTED", XA_ATOM);
    return supported &&
           std::count(supported->begin(), supported->end(), x.atom("_NET_MOVERESIZE_WINDOW")) > 0;
}

} // namespace

std::optional<WindowId> mainWindowOf(int pid) {
    const XConnection x;
    if (!x || pid <= 0) {
        return std::nullopt;
    }
    std::vector<WindowId> candidates = managedWindows(x);
    if (candidates.empty()) {
        // An empty client list, even under a running manager, also falls back to the root's
        // children.
        candidates = rootChildren(x);
    }
    for (const WindowId window : candidates) {
        if (isMainWindowOf(x, window, pid)) {
            return window;
        }
    }
    return std::nullopt;
}

bool setWindowTitle(WindowId window, const std::string& utf8) {
    const XConnection x;
    if (!x) {
        return false;
    }
    // _NET_WM_NAME is always written as UTF-8; WM_NAME follows for readers that know only ICCCM.
    XChangeProperty(x.display(), window, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    setWmName(x, window, utf8);
    // The sync makes the server answer, so an error from either property change is recorded before
    // the check.
    return x.finishedWithoutError();
}

bool moveWindow(WindowId window, int x, int y) {
    const auto carried = [](int position) {
        return position >= lowestPosition && position <= highestPosition;
    };
    // Checked before any connection opens. Example: x 40000 would wrap to 40000 - 65536 = -25536.
    if (!carried(x) || !carried(y)) {
        return false;
    }
    const XConnection connection;
    if (!connection) {
        return false;
    }
    if (windowManagerMoves(connection, window)) {
        askWindowManagerToMove(connection, window, x, y);
    } else {
        XMoveWindow(connection.display(), window, x, y);
    }
    // A request handed to the window manager succeeds here once sent; the move itself may come
    // later.
    return connection.finishedWithoutError();
}

bool isWindowVisible(WindowId window) {
    const XConnection x;
    return x && isViewable(x, window);
}

} // namespace platform
