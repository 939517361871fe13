#pragma once

#include <string>
#include <vector>

// A helper program of a test (an X server, a window manager, a stand-in process), started with the
// test's environment and, on request, one descriptor of the test as its descriptor 3. Its output goes
// nowhere. Ended and reaped when the object goes, and sent SIGTERM when the test ends without its
// destructors (a crash, an abort), so that no X server or window manager outlives a test.
class ChildProcess {
public:
    // argv[0] is looked up along PATH. Throws std::runtime_error when it cannot be started.
    explicit ChildProcess(const std::vector<std::string>& argv, int descriptor3 = -1);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    int pid() const { return pid_; }

private:
    int pid_ = -1;
};
