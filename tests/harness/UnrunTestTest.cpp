// A test that did not run must fail: CTest counts a skipped one as skipped and one that a filter missed
// as passed, and a run with either would be reported green.
#include "support/CaseName.h"
#include "support/Forked.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using testsupport::NamedCase;

struct RunCase : NamedCase {
    const char* filter;
    bool setUpFails;
    bool passes;
    // What the output must hold: the reason, or the summary of a pass.
    const char* says;
};

class UnrunTest : public testing::TestWithParam<RunCase> {};

TEST_P(UnrunTest, PassesOnlyWhenTheTestRan) {
    const RunCase& row = GetParam();
    const testsupport::ForkedRun run = testsupport::runForked([&row] {
        if (row.setUpFails) {
            ::setenv("QM_PROBE_SET_UP_FAILS", "1", 1);
        }
        const std::string filter = std::string("--gtest_filter=") + row.filter;
        ::execl(QM_UNRUN_PROBE, QM_UNRUN_PROBE, filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    });

    EXPECT_EQ(run.exitedWith(0), row.passes) << run.output;
    EXPECT_FALSE(run.exitedWith(127)) << "the probe did not start";
    EXPECT_NE(run.output.find(row.says), std::string::npos) << run.output;
    // The pattern by which CTest tells a skipped GoogleTest case.
    EXPECT_EQ(run.output.find("[  SKIPPED ]"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Harness, UnrunTest,
    testing::Values(
        RunCase{{"ranAndPassed"}, "Probe.Runs", false, true, "[  PASSED  ] 1 test."},
        RunCase{{"skippedByItself"},
                "Probe.SkipsItself",
                false,
                false,
                "no test of this project may pass without running"},
        RunCase{{"sharedSetUpFailed"}, "Probe.Runs", true, false, "the shared set-up could not be made"},
        RunCase{{"filterMatchedNothing"},
                "Probe.Renamed",
                false,
                false,
                "No test matched the filter \"Probe.Renamed\", so none ran."}),
    testsupport::byCaseName);

} // namespace
