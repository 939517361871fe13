#pragma once

#include <filesystem>

namespace testsupport {

// A copy of a program under another name, executable or not, removed when the object goes.
class ProgramCopy {
public:
    ProgramCopy(const std::filesystem::path& program, std::filesystem::path copy, bool executable = true);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    const std::filesystem::path& path() const { return copied; }

private:
    std::filesystem::path copied;
};

// The folder of the running test program, where the tool under test looks for programs first.
std::filesystem::path testProgramFolder();

} // namespace testsupport
