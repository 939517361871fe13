// A test program that asks to be skipped in each way a test can be, run by the harness's own tests.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A set-up shared by the whole program, as the end-to-end tests have one, that fails where asked to.
class SharedSetUp : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(std::getenv("QM_PROBE_SET_UP_FAILS"), nullptr) << "the shared set-up could not be made";
    }
};

const auto* const shared = testing::AddGlobalTestEnvironment(new SharedSetUp);

TEST(Probe, Runs) {
    SUCCEED();
}

TEST(Probe, SkipsItself) {
    GTEST_SKIP() << "not today";
}

} // namespace
