#include "platform/Processes.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

std::optional<int> pidOf(std::string_view entryName) {
    int pid = 0;
    const auto [end, error] = std::from_chars(entryName.data(), entryName.data() + entryName.size(), pid);
    if (error != std::errc() || end != entryName.data() + entryName.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// What a /proc file holds; a read that fails, as it does once the process is gone, ends the text
// there. The stream library would throw in that case instead.
std::string readWhole(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return text;
}

std::string withoutExtension(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot));
}

std::string commName(const std::string& folder) {
    std::string comm = readWhole(folder + "/comm");
    if (!comm.empty() && comm.back() == '\n') {
        comm.pop_back();
    }
    return comm;
}

std::string argv0Name(const std::string& commandLine) {
    const std::string_view argv0(commandLine.c_str());
    const std::size_t slash = argv0.find_last_of("/\\");
    return withoutExtension(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
}

// An exec links the process to its new program a moment before the kernel has put the new arguments in
// place; read in between, the command line is empty, and a program known by its argv[0] (a client
// under an interpreter) would be missed. Such a process is read again until its arguments show.
constexpr auto execSettleLimit = std::chrono::milliseconds(500);
constexpr auto execSettlePause = std::chrono::milliseconds(1);

struct Reading {
    ProcessInfo process;
    bool amidExec = false;
};

Reading readProcess(int pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink(folder + "/exe", error);
    const std::string commandLine = readWhole(folder + "/cmdline");
    Reading reading;
    reading.process.pid = pid;
    reading.process.name = error ? commName(folder) : withoutExtension(exe.filename().native());
    reading.process.argv0Name = argv0Name(commandLine);
    // Only a process whose program link reads can be waited for: kernel threads, zombies and the
    // processes of other users have none.
    reading.amidExec = !error && commandLine.empty();
    return reading;
}

bool anyAmidExec(const std::vector<Reading>& readings) {
    return std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.amidExec; });
}

} // namespace

bool nameContains(const ProcessInfo& process, std::string_view fragment) {
    return process.name.find(fragment) != std::string::npos ||
           process.argv0Name.find(fragment) != std::string::npos;
}

std::vector<ProcessInfo> listProcesses() {
    std::vector<Reading> readings;
    {
        const std::unique_ptr<DIR, FolderCloser> proc(::opendir("/proc"));
        if (!proc) {
            return {};
        }
        while (const dirent* entry = ::readdir(proc.get())) {
            if (const std::optional<int> pid = pidOf(entry->d_name)) {
                readings.push_back(readProcess(*pid));
            }
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + execSettleLimit;
    while (anyAmidExec(readings) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(execSettlePause);
        for (Reading& reading : readings) {
            if (reading.amidExec) {
                reading = readProcess(reading.process.pid);
            }
        }
    }
    std::vector<ProcessInfo> processes;
    for (Reading& reading : readings) {
        if (!reading.process.name.empty() || !reading.process.argv0Name.empty()) {
            processes.push_back(std::move(reading.process));
        }
    }
    return processes;
}

bool killProcess(int pid) {
    return pid > 0 && ::kill(pid, SIGKILL) == 0;
}

bool processHasExited(int pid) {
    if (pid <= 0) {
        return true;
    }
    const std::string stat = readWhole("/proc/" + std::to_string(pid) + "/stat");
    // The state follows the command name, which is in parentheses and may hold any character.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) {
        return true;
    }
    const char state = stat[nameEnd + 2];
    return state == 'Z' || state == 'X';
}

} // namespace platform
