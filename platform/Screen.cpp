/*
 * Finds the width of the primary screen. It uses the CRTC width of the RandR primary output when
 * the server has RandR 1.3 and that output is lit. Otherwise it uses the width of the default X
 * screen, and 0 when there is no display.
 */
#include "platform/Windows.h"

#include "platform/XConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform {
namespace {

// The primary output's width where RandR 1.3 or later names one that is lit.
std::optional<int> primaryOutputWidth(const XConnection& x) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(x.display(), &eventBase, &errorBase) ||
        !XRRQueryVersion(x.display(), &major, &minor) || (major == 1 && minor < 3)) {
        return std::nullopt;
    }
    const RROutput primary = XRRGetOutputPrimary(x.display(), x.root());
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x.display(), x.root());
    // Either result can be missing. resources, once fetched, is freed on every path out of this
    // function.
    if (primary == 0 || resources == nullptr) {
        if (resources != nullptr) {
            XRRFreeScreenResources(resources);
        }
        return std::nullopt;
    }
    std::optional<int> width;
    if (XRROutputInfo* output = XRRGetOutputInfo(x.display(), resources, primary)) {
        // A crtc of 0 means the output is not lit, so width stays empty and the caller falls back
        // to the root.
        if (output->crtc != 0) {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(x.display(), resources, output->crtc)) {
                width = static_cast<int>(crtc->width);
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return width;
}

} // namespace

int primaryScreenWidth() {
    const XConnection x;
    if (!x) {
        return 0;
    }
    // The root's width spans every output, so with several monitors the fallback is their combined
    // width.
    return primaryOutputWidth(x).value_or(DisplayWidth(x.display(), DefaultScreen(x.display())));
}

} // namespace platform
