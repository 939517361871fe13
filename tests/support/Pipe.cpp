#include "support/Pipe.h"

#include "support/Wait.h"

#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

// O_CLOEXEC keeps both ends out of programs this process starts, unless a child is given one
// explicitly.
Pipe::Pipe() {
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
}

Pipe::~Pipe() {
    ::close(ends[0]);
    // Safe after an earlier closeWriteEnd, which leaves -1 in its place.
    closeWriteEnd();
}

void Pipe::closeWriteEnd() {
    if (ends[1] >= 0) {
        ::close(ends[1]);
        // Marked -1 so that a second call, or the destructor, does not close the descriptor again.
        ends[1] = -1;
    }
}

std::optional<std::string> Pipe::firstLine(std::chrono::milliseconds patience) {
    // One deadline for the whole line, so the patience bounds all reads together, not each one.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        char buffer[64];
        const ssize_t got =
            waitForDescriptor(ends[0], POLLIN, deadline) ? ::read(ends[0], buffer, sizeof buffer) : 0;
        if (got <= 0) {
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    // Bytes after the first newline are dropped: "ready\nmore" gives "ready".
    return text.substr(0, text.find('\n'));
}

} // namespace testsupport
