#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else .local/share in the home
// folder ($HOME when it is an absolute path, else the password database's entry). Read afresh at each
// call, so tests can point it elsewhere. None when no home folder can be found.
std::optional<std::filesystem::path> userDataFolder();

} // namespace platform
