/*
 * Finds the per-user data folder under the XDG rule, falling back from the environment to the
 * password database.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::optional<std::filesystem::path> absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    // A relative or empty value is ignored, as the XDG base directory specification requires.
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> homeFromPasswd() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no answer; 16384 bytes are then used.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero return with found left null means this uid has no entry; like a failed call, it gives
    // none.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(found->pw_dir);
}

} // namespace

std::optional<std::filesystem::path> userDataFolder() {
    if (auto xdg = absoluteFromEnv("XDG_DATA_HOME")) {
        return xdg;
    }
    auto home = absoluteFromEnv("HOME");
    if (!home) {
        home = homeFromPasswd();
    }
    if (!home) {
        return std::nullopt;
    }
    // Example: with no XDG_DATA_HOME and HOME=/home/user this is /home/user/.local/share.
    return *home / ".local" / "share";
}

} // namespace platform
