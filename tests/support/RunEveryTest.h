#pragma once

namespace testsupport {

// Runs the tests that GoogleTest was given, as RUN_ALL_TESTS does, but a test that did not run fails
// instead of passing: one skipped by GTEST_SKIP or by a global set-up that failed, and a run whose filter
// matched no test at all. CTest, which runs each case alone, would count the first as skipped and the
// second as passed, and report a green run in both. Returns the process's exit code.
int runEveryTest();

} // namespace testsupport
