#include "support/ChildProcess.h"

#include "support/Wait.h"

#include <csignal>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>

extern char** environ;

namespace testsupport {
namespace {

std::vector<std::string> childEnvironment(const Environment& variables,
                                          const std::vector<std::string>& dropped) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        bool keep = true;
        for (const auto& prefix : dropped) {
            keep = keep && !entry.starts_with(prefix);
        }
        if (keep) {
            entries.emplace_back(entry);
        }
    }
    for (const auto& [name, value] : variables) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts) {
        out.push_back(text.data());
    }
    out.push_back(nullptr);
    return out;
}

} // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const Environment& environment, const std::vector<std::string>& droppedPrefixes) {
    std::vector<std::string> argv = {path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = childEnvironment(environment, droppedPrefixes);
    const int rc =
        ::posix_spawn(&id, path.c_str(), nullptr, nullptr, pointers(argv).data(), pointers(envp).data());
    if (rc != 0) {
        throw std::runtime_error("cannot start " + path + ": error " + std::to_string(rc));
    }
}

ChildProcess::~ChildProcess() {
    if (!status) {
        ::kill(id, SIGKILL);
        int ignored = 0;
        ::waitpid(id, &ignored, 0);
    }
}

void ChildProcess::signal(int number) {
    if (!status) {
        ::kill(id, number);
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    waitFor(
        [this] {
            int wait = 0;
            if (!status && ::waitpid(id, &wait, WNOHANG) == id) {
                status = wait;
            }
            return status.has_value();
        },
        timeout);
    return status;
}

std::optional<int> ChildProcess::exitCode(std::chrono::milliseconds timeout) {
    const auto wait = waitForExit(timeout);
    if (!wait || !WIFEXITED(*wait)) {
        return std::nullopt;
    }
    return WEXITSTATUS(*wait);
}

std::string simClientPath() {
    return SIM_CLIENT_PATH;
}

ChildProcess startSimClient(const Environment& environment, const std::vector<std::string>& arguments) {
    return ChildProcess(simClientPath(), arguments, environment, {"QM_SIM_"});
}

} // namespace testsupport
