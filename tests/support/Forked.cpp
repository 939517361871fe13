/*
 * Forks, runs the body in the child with its standard output sent into a pipe, and has the parent
 * read the pipe to its end and then reap the child with waitpid.
 */
#include "support/Forked.h"

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool ForkedRun::exitedWith(int code) const {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

ForkedRun runForked(const std::function<void()>& body) {
    int out[2];
    // O_CLOEXEC keeps the ends out of programs that are exec'd, but dup2 onto descriptor 1 gives
    // the child a copy without it.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for a forked child");
    }
    // Else the child would write out again what this process had buffered.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        ::close(out[0]);
        ::dup2(out[1], STDOUT_FILENO);
        body();
        // _exit runs no exit handlers and does not flush stdio, so the body's buffered output is
        // flushed here.
        std::fflush(stdout);
        ::_exit(0);
    }
    ::close(out[1]);
    ForkedRun run;
    char chunk[4096];
    // Reads in 4096-byte chunks until end of file or an error.
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) {
        run.output.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    ::waitpid(child, &run.status, 0);
    return run;
}

} // namespace testsupport
