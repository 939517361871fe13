#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

using Environment = std::map<std::string, std::string>;

// A program started as a child process; one that the test leaves running is killed, and every child is
// reaped, so none lingers as a zombie.
class ChildProcess {
public:
    // The child gets this process's environment, less the variables whose names start with one of the
    // dropped prefixes, plus the given variables; then its arguments after the program's path. Throws
    // std::runtime_error when it cannot start.
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                 const Environment& environment, const std::vector<std::string>& droppedPrefixes = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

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

// The simulated game client, with the QM_SIM_ variables of the test only.
std::string simClientPath();
ChildProcess startSimClient(const Environment& environment, const std::vector<std::string>& arguments = {});

} // namespace testsupport
