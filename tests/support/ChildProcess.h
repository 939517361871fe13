#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

using Environment = std::map<std::string, std::string>;

// How a child process starts.
struct ChildOptions {
    // The child gets this process's environment, less the variables whose names start with one of the
    // dropped prefixes, plus these variables.
    Environment environment{};
    std::vector<std::string> droppedPrefixes{};
    // Descriptors of this process that the child gets, under the numbers given as keys. Of the others it
    // keeps only its standard input, output and error.
    std::map<int, int> descriptors{};
    // Standard output and error go to /dev/null, where they are not among the descriptors.
    bool quiet = false;
    // The child is sent SIGTERM when the test ends without the destructor (a crash, an abort), so that no
    // X server or window manager outlives a test. The signal comes when the thread that started the
    // child ends, so only the test's main thread may start such a child.
    bool endsWithTest = false;
};

// For the helper programs of a test (an X server, a window manager, a stand-in process).
inline const ChildOptions helperProgram{.quiet = true, .endsWithTest = true};

// A program started as a child process. One that the test leaves running is sent SIGTERM (so that an X
// server removes its socket and lock file), and SIGKILL when it lingers; every child is reaped, so none
// is left as a zombie.
class ChildProcess {
public:
    // argv[0] is looked up along PATH unless it holds a slash. Throws std::runtime_error when the program
    // cannot start.
    explicit ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
    ChildProcess(ChildProcess&& other) noexcept;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess& operator=(ChildProcess&&) = delete;

    pid_t pid() const { return id; }
    void signal(int number);
    // The wait status, or none when the program still runs at the deadline.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The exit code, or none when it did not exit by itself (killed by a signal, or still running).
    std::optional<int> exitCode(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    pid_t id = -1;
    std::optional<int> status;
};

// The simulated game client (or a copy of it), with the QM_SIM_ variables of the test only.
std::string simClientPath();
ChildProcess startSimClient(const Environment& environment, const std::vector<std::string>& arguments = {},
                            const std::string& program = simClientPath());

} // namespace testsupport
