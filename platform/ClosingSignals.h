#pragma once

// SIGTERM, SIGHUP and SIGINT (a logout or shutdown, a closed terminal, Ctrl+C) turned from an end of the
// process into a byte on a pipe, so that the event loop can close the tool as its window's close button
// does. The handler only writes that byte: it may interrupt any thread anywhere, and a write to a pipe
// is one of the few things that is safe there.
namespace platform {

// Installs the handlers, once, as early as possible: a signal before that still ends the process.
// Returns the pipe's read end (close-on-exec and non-blocking, open for the life of the process), or -1
// when no pipe can be made, in which case the signals keep their default action. Interrupted system
// calls are restarted, so other threads go on as if nothing had happened. A program started later gets
// the signals' default actions back from exec and never sees the pipe.
int catchClosingSignals();

} // namespace platform
