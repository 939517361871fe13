#include "network/EndProcess.h"
#include "support/Forked.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(EndProcess, FlushesStandardOutputAndSkipsExitHandlers) {
    const auto run = testsupport::runForked([] {
        // Into a pipe without a line end, nothing of this is written before the flush.
        std::fputs("buffered text", stdout);
        std::atexit([] { std::fputs(" and an exit handler", stdout); });
        endProcess();
    });

    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
    EXPECT_EQ(run.output, "buffered text");
}

} // namespace
