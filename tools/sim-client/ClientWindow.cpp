/*
 * Opens the X display, then creates and maps one window marked with a title, a class,
 * WM_CLIENT_MACHINE and this process's id. It registers for WM_DELETE_WINDOW, so a close from the
 * window manager arrives as a ClientMessage. runUntilStopped alternates between draining queued
 * events and sleeping in poll on both the X connection and the stop descriptor. It leaves when a
 * stop is requested or a close message comes in. The destructor destroys the window before closing
 * the display.
 */
#include "sim-client/ClientWindow.h"

#include "sim-client/Stopping.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace simclient {

ClientWindow::ClientWindow(int width, int height) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
                                  WhitePixel(display_, screen));

    char title[] = "sim-client";
    XTextProperty name{};
    char* names[] = {title};
    XStringListToTextProperty(names, 1, &name);
    XClassHint classHint{title, title};
    // Also sets WM_CLIENT_MACHINE, which gives _NET_WM_PID its meaning.
    XSetWMProperties(display_, window_, &name, &name, nullptr, 0, nullptr, nullptr, &classHint);
    XFree(name.value);

    // Xlib takes format-32 property data as an array of long, hence the pid is held in a long.
    const long pid = ::getpid();
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {deleteWindow_};
    XSetWMProtocols(display_, window_, protocols, 1);
    XMapWindow(display_, window_);
    XFlush(display_);
}

ClientWindow::~ClientWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void ClientWindow::runUntilStopped() {
    std::array<pollfd, 2> waits{{{ConnectionNumber(display_), POLLIN, 0}, {stopWakeDescriptor(), POLLIN, 0}}};
    while (!stopRequested() && handlePendingEvents()) {
        // Queued requests are flushed before sleeping. poll wakes on X input or on the stop
        // descriptor, and its one-second timeout makes the loop recheck stopRequested in any case.
        XFlush(display_);
        ::poll(waits.data(), waits.size(), 1000);
    }
}

bool ClientWindow::handlePendingEvents() {
    while (XPending(display_) > 0) {
        XEvent event{};
        XNextEvent(display_, &event);
        if (event.type == ClientMessage &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == deleteWindow_) {
            return false;
        }
    }
    return true;
}

} // namespace simclient
