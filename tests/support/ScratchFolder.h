#pragma once

#include <filesystem>

namespace testsupport {

// A fresh folder of the test's own under the temporary folder ($TMPDIR), removed with everything in it
// when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

// A scratch folder that is the working folder for the object's life.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return folder.path(); }

private:
    std::filesystem::path previous;
    ScratchFolder folder;
};

} // namespace testsupport
