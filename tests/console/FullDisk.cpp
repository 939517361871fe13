/*
 * Replaces mkdir and rename for the test program. Each passes its call to the function
 * testsupport::nextCall finds for that name, unless a FullDisk is alive and the path lies directly
 * inside its folder. The constructor records the folder and the listing mode before arming, and
 * the destructor disarms.
 */
#include "FullDisk.h"

#include "support/NextCall.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace {

std::atomic<bool> armed{false};
std::atomic<bool> listingFull{false};
// Written only while disarmed, so a call that finds the disk full reads a settled path.
std::filesystem::path fullFolder;

bool directlyInside(const char* path) {
    return std::filesystem::path(path).parent_path() == fullFolder;
}

} // namespace

extern "C" int mkdir(const char* path, mode_t mode) noexcept {
    static const auto next = testsupport::nextCall<int (*)(const char*, mode_t)>("mkdir");
    if (armed && directlyInside(path)) {
        errno = ENOSPC;
        return -1;
    }
    return next(path, mode);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = testsupport::nextCall<int (*)(const char*, const char*)>("rename");
    if (armed && listingFull && directlyInside(from)) {
        errno = ENOSPC;
        return -1;
    }
    return next(from, to);
}

FullDisk::FullDisk(const std::filesystem::path& folder, Listing listing) {
    fullFolder = folder;
    listingFull = listing == Listing::full;
    // Set last, after the path and mode, so a hook that sees armed as true reads finished values.
    armed = true;
}

FullDisk::~FullDisk() {
    armed = false;
}
