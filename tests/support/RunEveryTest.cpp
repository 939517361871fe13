#include "support/RunEveryTest.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace testsupport {
namespace {

class SkippedTestFails : public testing::EmptyTestEventListener {
    // A failure added here turns the skip into a failure before the printer hears of the test's end, so
    // the output says "FAILED" and never shows CTest's skip pattern.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (test.result()->Skipped()) {
            ADD_FAILURE() << "the test was skipped; no test of this project may pass without running";
        }
    }
};

} // namespace

int runEveryTest() {
    testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    // Test ends reach the listeners last one first: appended, it comes before the printer.
    tests.listeners().Append(new SkippedTestFails);
    const int result = RUN_ALL_TESTS();
    if (result == 0 && !GTEST_FLAG_GET(list_tests) && tests.test_to_run_count() == 0) {
        std::printf("No test matched the filter \"%s\", so none ran.\n", GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return result;
}

} // namespace testsupport
