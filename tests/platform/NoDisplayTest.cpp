/*
 * Checks that each window call fails softly, with nullopt, false or zero and no throw, whether
 * DISPLAY is unset, empty or names a display that cannot be opened.
 */
#include "support/EnvGuard.h"

#include "platform/Windows.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(Windows, FailSoftlyWithoutADisplay) {
    for (const char* display : {static_cast<const char*>(nullptr), "", ":bad"}) {
        SCOPED_TRACE(display != nullptr ? display : "(unset)");
        // A nullopt value unsets DISPLAY for this pass, and the guard puts back the earlier value
        // when the pass ends.
        const testsupport::EnvGuard environment(
            {{"DISPLAY", display != nullptr ? std::optional<std::string>(display) : std::nullopt}});

        EXPECT_EQ(platform::mainWindowOf(::getpid()), std::nullopt);
        // With no display to reach, no window id can be found, so window 1 is refused like any
        // other.
        EXPECT_FALSE(platform::setWindowTitle(1, "ID: 0 - s - CorvaneDev"));
        EXPECT_FALSE(platform::moveWindow(1, 0, 0));
        EXPECT_FALSE(platform::isWindowVisible(1));
        EXPECT_EQ(platform::primaryScreenWidth(), 0);
    }
}

} // namespace
