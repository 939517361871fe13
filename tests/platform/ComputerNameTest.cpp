/*
 * Checks that platform::computerName equals the node name that uname reports for this machine.
 */
#include "platform/ComputerName.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

namespace {

TEST(ComputerName, IsTheKernelsNodeName) {
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);

    EXPECT_EQ(platform::computerName(), std::string(names.nodename));
}

} // namespace
