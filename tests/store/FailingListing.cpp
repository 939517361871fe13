/*
 * Stands in for the C library's readdir across the whole test program, passing each call on to the
 * next readdir. A FailingListing object shares two atomics with it: while armed, each entry other
 * than "." and ".." lowers the count, and once it reaches zero every call fails with EIO until the
 * object goes.
 */
#include "FailingListing.h"

#include "support/NextCall.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace {

std::atomic<bool> armed{false};
std::atomic<std::size_t> entriesLeft{0};

bool isDotEntry(const dirent* entry) {
    return std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
}

} // namespace

extern "C" dirent* readdir(DIR* folder) {
    static const auto next = testsupport::nextCall<dirent* (*)(DIR*)>("readdir");
    // Checked before reading, so with 2 entries a listing of ".", "a", "..", "b" hands out all
    // four and the fifth call fails; setting errno tells the failure apart from the end of the
    // listing.
    if (armed && entriesLeft == 0) {
        errno = EIO;
        return nullptr;
    }
    dirent* entry = next(folder);
    if (armed && entry != nullptr && !isDotEntry(entry)) {
        --entriesLeft;
    }
    return entry;
}

FailingListing::FailingListing(std::size_t entries) {
    // The count is stored before arming, so a readdir that sees armed never reads an older count.
    entriesLeft = entries;
    armed = true;
}

FailingListing::~FailingListing() {
    armed = false;
}
