#include "ChildProcess.h"

#include "support/Wait.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::waitFor;

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& argv, int descriptor3) {
    // setpriv sets the signal for the parent's end and then becomes the program.
    std::vector<std::string> words = {"setpriv", "--pdeathsig", "TERM", "--"};
    words.insert(words.end(), argv.begin(), argv.end());
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (descriptor3 >= 0) {
        ::posix_spawn_file_actions_adddup2(&actions, descriptor3, 3);
    }
    ::posix_spawn_file_actions_addclosefrom_np(&actions, descriptor3 >= 0 ? 4 : 3);
    const int rc = ::posix_spawnp(&pid_, "setpriv", &actions, nullptr, pointers.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + argv.front());
    }
}

// SIGTERM first, so that an X server removes its socket and lock file.
ChildProcess::~ChildProcess() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    if (!waitFor([this, &status] { return ::waitpid(pid_, &status, WNOHANG) == pid_; },
                 std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
}
