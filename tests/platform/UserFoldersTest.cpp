/*
 * Checks where userDataFolder comes from. An absolute XDG_DATA_HOME is used as it is. Otherwise
 * the folder is .local/share under an absolute HOME, and failing that, under the home folder in
 * the password database.
 */
#include "platform/UserFolders.h"
#include "support/EnvGuard.h"

#include <gtest/gtest.h>

#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

TEST(UserFolders, DataFolderComesFromTheEnvironmentThenThePasswordDatabase) {
    // Taken once from the password database, which does not depend on the HOME values the cases
    // set.
    const std::string passwdHome = ::getpwuid(::getuid())->pw_dir;
    const struct {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"/srv/data", "/home/op", "/srv/data"},
        {"relative/data", "/home/op", "/home/op/.local/share"},
        {"", "/home/op", "/home/op/.local/share"},
        {std::nullopt, "/home/op", "/home/op/.local/share"},
        {std::nullopt, "", passwdHome + "/.local/share"},
        {std::nullopt, "relative", passwdHome + "/.local/share"},
        {std::nullopt, std::nullopt, passwdHome + "/.local/share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)")
                                          << " HOME=" << c.home.value_or("(unset)"));
        // nullopt unsets the variable, and both guards restore their variable after each case. For
        // example, relative/data with HOME /home/op gives /home/op/.local/share.
        const testsupport::EnvGuard dataHome("XDG_DATA_HOME", c.dataHome);
        const testsupport::EnvGuard home("HOME", c.home);
        EXPECT_EQ(platform::userDataFolder(), std::filesystem::path(c.expected));
    }
}

} // namespace
