#pragma once

#include <functional>
#include <string>

namespace testsupport {

// What a body run in a forked child left behind: its wait status and what it wrote to standard output.
struct ForkedRun {
    int status = -1;
    std::string output;

    // True when the child exited by itself with this code.
    bool exitedWith(int code) const;
};

// Runs body in a forked child whose standard output goes into a pipe. A body that returns ends the child
// with exit code 0, without exit handlers. The child is always reaped.
ForkedRun runForked(const std::function<void()>& body);

} // namespace testsupport
