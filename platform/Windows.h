#pragma once

#include <optional>
#include <string>

// The top-level windows of the X display named by $DISPLAY: finding a process's main window, titling,
// moving and looking at it, and the width of the primary screen. Each call opens its own connection,
// so calls may come from several threads at once; without a display every call fails softly (none,
// false or 0).
namespace platform {

using WindowId = unsigned long;

// The first top-level window (in _NET_CLIENT_LIST order when a window manager runs, else in the
// root's stacking order) whose _NET_WM_PID is pid, that is mapped and viewable and has no
// WM_TRANSIENT_FOR owner.
std::optional<WindowId> mainWindowOf(int pid);

// Sets _NET_WM_NAME (UTF-8) and WM_NAME.
[[nodiscard]] bool setWindowTitle(WindowId window, const std::string& utf8);

// The positions X can carry: 16 bits, signed. A farther one would wrap round to the other side.
constexpr int lowestPosition = -32768;
constexpr int highestPosition = 32767;

// Moves the window so that its frame's top-left corner (the window's own where no window manager
// frames it) lands on (x, y) of the screen. Keeps its size and stacking place and does not focus it.
// A window manager may carry the move out a moment after the call returns. A coordinate outside
// lowestPosition..highestPosition is refused: nothing moves and the answer is false.
[[nodiscard]] bool moveWindow(WindowId window, int x, int y);

// Mapped, and every window around it mapped too.
bool isWindowVisible(WindowId window);

// The width in pixels of the primary RandR output, else of the whole root window.
int primaryScreenWidth();

} // namespace platform
