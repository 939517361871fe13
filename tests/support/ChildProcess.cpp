/*
 * Starts programs with posix_spawnp, building the environment and a list of descriptor actions
 * that the child applies before exec. The ChildProcess object then tracks the child's pid and
 * caches its wait status, so it is reaped once; waitForExit, exitCode and the destructor all go
 * through that cache, and a moved-from object holds pid -1 and does nothing.
 */
#include "support/ChildProcess.h"

#include "support/Wait.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace testsupport {
namespace {

std::vector<std::string> childEnvironment(const ChildOptions& options) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        // The prefix is matched against the whole "NAME=value" text, so prefix "QM_SIM_" drops
        // "QM_SIM_MODE=x".
        const bool dropped =
            std::any_of(options.droppedPrefixes.begin(), options.droppedPrefixes.end(),
                        [&](const std::string& prefix) { return entry.starts_with(prefix); });
        if (!dropped) {
            entries.emplace_back(entry);
        }
    }
    // Added after the inherited variables.
    for (const auto& [name, value] : options.environment) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers point into texts, so texts must outlive the returned vector; the trailing null ends
// the list as exec expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts) {
        out.push_back(text.data());
    }
    out.push_back(nullptr);
    return out;
}

// The descriptors the child gets, set up in the child between fork and exec.
class Descriptors {
public:
    explicit Descriptors(const ChildOptions& options) {
        ::posix_spawn_file_actions_init(&actions);
        // Queued before the descriptor mapping, and actions run in order, so a mapping onto 1 or 2
        // replaces /dev/null.
        if (options.quiet) {
            ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        int firstClosed = STDERR_FILENO + 1;
        for (const auto& [number, own] : options.descriptors) {
            ::posix_spawn_file_actions_adddup2(&actions, own, number);
            // For example, the mapping {5: 12} duplicates 12 onto 5 and raises firstClosed to 6,
            // so 12 itself is closed in the child.
            firstClosed = std::max(firstClosed, number + 1);
        }
        ::posix_spawn_file_actions_addclosefrom_np(&actions, firstClosed);
    }
    ~Descriptors() { ::posix_spawn_file_actions_destroy(&actions); }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions; }

private:
    posix_spawn_file_actions_t actions;
};

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) {
    std::vector<std::string> words;
    if (options.endsWithTest) {
        // setpriv sets the signal for the parent's end and then becomes the program.
        words = {"setpriv", "--pdeathsig", "TERM", "--"};
    }
    // With endsWithTest, setpriv becomes argv[0] and so is the name looked up along PATH.
    words.insert(words.end(), argv.begin(), argv.end());
    std::vector<std::string> envp = childEnvironment(options);
    const Descriptors descriptors(options);
    // Both pointer vectors are temporaries that live until the end of this statement, which covers
    // the call; posix_spawnp returns an error number rather than setting errno.
    const int rc = ::posix_spawnp(&id, words.front().c_str(), descriptors.get(), nullptr,
                                  pointers(words).data(), pointers(envp).data());
    if (rc != 0) {
        throw std::runtime_error("cannot start " + argv.front() + ": error " + std::to_string(rc));
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id(std::exchange(other.id, -1)), status(std::exchange(other.status, std::nullopt)) {}

ChildProcess::~ChildProcess() {
    // A cached status means the child is already reaped, and its pid may belong to another process
    // by now.
    if (id <= 0 || status) {
        return;
    }
    ::kill(id, SIGTERM);
    // Five seconds of grace after SIGTERM; then SIGKILL, and a blocking waitpid reaps the child.
    if (!waitForExit(std::chrono::seconds(5))) {
        ::kill(id, SIGKILL);
        int ignored = 0;
        ::waitpid(id, &ignored, 0);
    }
}

void ChildProcess::signal(int number) {
    if (id > 0 && !status) {
        ::kill(id, number);
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    waitFor(
        [this] {
            int wait = 0;
            // WNOHANG keeps each check from blocking; the status is stored once, because a reaped
            // child cannot be waited for again.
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
    // WIFEXITED is false for a child ended by a signal, which gives none.
    if (!wait || !WIFEXITED(*wait)) {
        return std::nullopt;
    }
    return WEXITSTATUS(*wait);
}

std::string simClientPath() {
    // Taken from the SIM_CLIENT_PATH macro given to the build.
    return SIM_CLIENT_PATH;
}

ChildProcess startSimClient(const Environment& environment, const std::vector<std::string>& arguments,
                            const std::string& program) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // QM_SIM_ variables of this process are dropped, so the child sees only the test's own.
    return ChildProcess(argv, {.environment = environment, .droppedPrefixes = {"QM_SIM_"}});
}

} // namespace testsupport
