#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The processes of the machine: listing them with their names, starting a program, killing and
// watching a process.
namespace platform {

// A process and the two names by which it can be known.
struct ProcessInfo {
    int pid = 0;
    // The file name of /proc/PID/exe without its extension; where that link cannot be read (another
    // user's process, a kernel thread, a zombie), the kernel's short command name.
    std::string name;
    // The file name of argv[0] (after its last / or \) without its extension; empty when there is none.
    // A program run through an interpreter, such as a Windows client under Wine, is known by this one.
    std::string argv0Name;
};

// Whether name or argv0Name holds the fragment, compared byte by byte, case-sensitive.
bool nameContains(const ProcessInfo& process, std::string_view fragment);

// Every process of the machine, in the order /proc lists them. A process that ends while the list is
// made may be missing from it. One caught amid an exec, whose command line does not read yet, is read
// again until it does (half a second at most), so that it is never listed without its argv[0].
std::vector<ProcessInfo> listProcesses();

// Forced termination (SIGKILL). False when the signal cannot be sent, and for a pid below 1, which
// kill() would take for a group of processes.
[[nodiscard]] bool killProcess(int pid);

// Starts a program by its file name, looked up in the folder of this executable, then in the working
// folder, then along PATH (a name holding a / is taken as a path). argumentLine is split by
// splitCommandLine; argv[0] is fileName. No shell is involved. The child inherits the working folder,
// the environment and descriptors 0 to 2 only, with default signal handling. It is reaped as soon as
// it ends, however it ends, so it never lingers as a zombie. None when it cannot be started.
std::optional<int> startProgram(const std::string& fileName, const std::string& argumentLine);

// True once the process no longer runs: it is gone, or it has ended and waits to be reaped.
bool processHasExited(int pid);

} // namespace platform
