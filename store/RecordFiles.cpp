#include "store/RecordFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace store {
namespace {

// The leading dot and the suffix keep a temporary file apart from every record name.
constexpr std::string_view temporaryMark = ".tmp-";
// What mkostemp puts in place of its six X.
constexpr std::size_t uniquePart = 6;

bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct ClosingFd {
    int fd;
    ~ClosingFd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno != EINTR) {
            return false;
        }
        written += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
    const ClosingFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 8192> chunk;
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk.data(), chunk.size());
        if (n == 0) {
            return bytes;
        }
        if (n < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (n > 0) {
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
        }
    }
}

bool replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::string temp = (path.parent_path() / ("." + path.filename().string() + std::string(temporaryMark) +
                                              std::string(uniquePart, 'X')))
                           .string();
    const ClosingFd file{::mkostemp(temp.data(), O_CLOEXEC)};
    if (file.fd < 0) {
        return false;
    }
    // Held until the rename, so that the removal of leftovers passes this file by while it is written.
    const bool ok = ::flock(file.fd, LOCK_EX) == 0 && writeAll(file.fd, bytes) && ::fsync(file.fd) == 0 &&
                    ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

bool isTemporaryName(std::string_view fileName) {
    const std::size_t tail = temporaryMark.size() + uniquePart;
    if (fileName.size() < tail + 2 || fileName.front() != '.') {
        return false;
    }
    const std::string_view unique = fileName.substr(fileName.size() - uniquePart);
    return fileName.substr(fileName.size() - tail, temporaryMark.size()) == temporaryMark &&
           std::all_of(unique.begin(), unique.end(), isLetterOrDigit);
}

void removeLeftoverTemporaries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> temporaries;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code noType;
        if (entry->is_regular_file(noType) && isTemporaryName(entry->path().filename().string())) {
            temporaries.push_back(entry->path());
        }
    }
    for (const std::filesystem::path& temporary : temporaries) {
        // A save that still writes holds the lock. Once its rename is done the name is gone, so the
        // unlink never reaches the file it became.
        const ClosingFd file{::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
        if (file.fd >= 0 && ::flock(file.fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(temporary.c_str());
        }
    }
}

} // namespace store
