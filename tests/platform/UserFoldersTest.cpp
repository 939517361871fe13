#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// Puts XDG_DATA_HOME and HOME back as they were.
class UserFolders : public ::testing::Test {
protected:
    void TearDown() override {
        restore("XDG_DATA_HOME", savedDataHome);
        restore("HOME", savedHome);
    }

    static void set(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    static std::optional<std::string> get(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        set(name, value ? value->c_str() : nullptr);
    }

    std::optional<std::string> savedDataHome = get("XDG_DATA_HOME");
    std::optional<std::string> savedHome = get("HOME");
};

TEST_F(UserFolders, DataFolderComesFromTheEnvironmentThenThePasswordDatabase) {
    const std::string passwdHome = ::getpwuid(::getuid())->pw_dir;
    const struct {
        const char* dataHome;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/srv/data", "/home/op", "/srv/data"},
        {"relative/data", "/home/op", "/home/op/.local/share"},
        {"", "/home/op", "/home/op/.local/share"},
        {nullptr, "/home/op", "/home/op/.local/share"},
        {nullptr, "", passwdHome + "/.local/share"},
        {nullptr, "relative", passwdHome + "/.local/share"},
        {nullptr, nullptr, passwdHome + "/.local/share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
                                          << " HOME=" << (c.home ? c.home : "(unset)"));
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        EXPECT_EQ(platform::userDataFolder(), std::filesystem::path(c.expected));
    }
}

} // namespace
