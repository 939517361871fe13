#pragma once

#include <filesystem>
#include <vector>

// The SIGKILLs that this test program sends, each with whether the client link's run flag was still set
// when it went out. A program that links this gets a kill call that passes every call on and, while the
// environment variable `variable` names a file, first appends a line to it for every SIGKILL.
namespace killlog {

constexpr const char* variable = "QM_KILL_LOG";

struct Kill {
    int pid;
    bool runFlagSet;
};

std::vector<Kill> read(const std::filesystem::path& file);

} // namespace killlog
