#pragma once

#include <filesystem>

// A disk that has run full, as one folder sees it. A program that links this gets mkdir and rename calls
// that pass every call on, except while a FullDisk lives: then making a folder directly inside the given
// folder fails with ENOSPC, and where the folder's own listing has no room left either, so does every
// rename of a file out of that folder.
class FullDisk {
public:
    enum class Listing { roomLeft, full };

    FullDisk(const std::filesystem::path& folder, Listing listing);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};
