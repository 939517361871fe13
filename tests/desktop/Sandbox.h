#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder of the test's own, removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A scratch folder that is the working folder for the object's life.
class WorkingFolder {
public:
    WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder();

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    std::filesystem::path previous_;
    ScratchFolder folder_;
};

// A copy of a program under another name, executable or not, removed when the object goes.
class ProgramCopy {
public:
    ProgramCopy(const std::filesystem::path& program, std::filesystem::path copy, bool executable = true);
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    ~ProgramCopy();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The lines of a text file; none when it cannot be read.
std::vector<std::string> fileLines(const std::filesystem::path& path);

// The folder of the running test program, where the tool under test looks for programs first.
std::filesystem::path testProgramFolder();
