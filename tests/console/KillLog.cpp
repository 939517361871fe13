/*
 * Replaces kill for the test program. Every call still goes to the function testsupport::nextCall
 * returns for kill. A SIGKILL sent while the killlog::variable environment variable names a file
 * first appends "pid flag" to that file, where flag is 1 when RunFlag was set. read parses those
 * lines back into Kill records.
 */
#include "KillLog.h"

#include "network/RunFlag.h"
#include "support/Files.h"
#include "support/NextCall.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>

extern "C" int kill(pid_t pid, int signal) noexcept {
    static const auto next = testsupport::nextCall<int (*)(pid_t, int)>("kill");
    const char* const file = signal == SIGKILL ? std::getenv(killlog::variable) : nullptr;
    if (file != nullptr) {
        // Read before the signal goes, as the order of the two is what a test asks after.
        const bool runFlagSet = RunFlag::isSet();
        char line[32];
        const int length =
            std::snprintf(line, sizeof line, "%d %d\n", static_cast<int>(pid), runFlagSet ? 1 : 0);
        // The file is opened and closed on each call with O_APPEND, so each line is one write
        // added at the end.
        const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            static_cast<void>(::write(fd, line, static_cast<std::size_t>(length)));
            ::close(fd);
        }
    }
    return next(pid, signal);
}

namespace killlog {

std::vector<Kill> read(const std::filesystem::path& file) {
    std::vector<Kill> kills;
    for (const std::string& line : testsupport::fileLines(file)) {
        std::istringstream fields(line);
        Kill kill{};
        int flag = 0;
        // Lines that do not start with two integers are skipped.
        if (fields >> kill.pid >> flag) {
            kill.runFlagSet = flag == 1;
            kills.push_back(kill);
        }
    }
    return kills;
}

} // namespace killlog
