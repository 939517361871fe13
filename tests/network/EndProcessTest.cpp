#include "network/EndProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(EndProcess, FlushesStandardOutputAndSkipsExitHandlers) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        // Into a pipe, standard output is fully buffered: nothing of this is written yet.
        std::fputs("buffered line", stdout);
        std::atexit([] { std::fputs(" and an exit handler", stdout); });
        endProcess();
    }
    ::close(out[1]);
    std::string printed;
    char chunk[256];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) {
        printed.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(printed, "buffered line");
}

} // namespace
