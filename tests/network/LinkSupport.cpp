/*
 * Counts the process's threads and descriptors by listing /proc/self, copies the session manager's
 * list under its lock, and wraps the shared byte helpers so that short reads and failed writes
 * fail the running test.
 */
#include "LinkSupport.h"

#include "network/SessionManager.h"
#include "support/SocketBytes.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <mutex>

namespace testsupport {

// Reads each thread's comm file under /proc/self/task; gives -1 when the directory cannot be
// opened.
int threadsNamed(const std::string& name) {
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) {
        return -1;
    }
    while (const dirent* entry = ::readdir(tasks)) {
        // Skips the "." and ".." entries.
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string threadName;
        if (std::getline(comm, threadName) && threadName == name) {
            ++count;
        }
    }
    ::closedir(tasks);
    return count;
}

int openDescriptors() {
    int count = 0;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) {
        return -1;
    }
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    ::closedir(fds);
    // The count is taken while opendir holds a descriptor of its own, so one is taken off.
    return count - 1; // the listing's own descriptor
}

std::vector<std::shared_ptr<ISession>> sessionsNow() {
    auto& manager = SessionManager::gI();
    // Copied under the manager's lock, so the caller gets a snapshot it can walk while sessions
    // come and go.
    std::lock_guard guard(manager.sessionsLock);
    return manager.sessions;
}

std::size_t sessionCount() {
    return sessionsNow().size();
}

ByteArray bytes(std::initializer_list<int> values) {
    ByteArray out;
    // Each int is narrowed to one byte.
    for (int v : values) {
        out.push_back(static_cast<sbyte>(v));
    }
    return out;
}

ByteArray asBytes(const std::string& text) {
    return ByteArray(text.begin(), text.end());
}

std::vector<std::uint8_t> readExactly(int fd, std::size_t n, std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> out = receiveBytes(fd, n, std::chrono::steady_clock::now() + timeout);
    // A short read adds a failure but still returns what arrived, so the test goes on.
    if (out.size() < n) {
        ADD_FAILURE() << "the stream ended or the wait ran out after " << out.size() << " of " << n
                      << " bytes";
    }
    return out;
}

void writeAll(int fd, const std::vector<std::uint8_t>& data) {
    // The assertion returns only from this function; the calling test carries on after the failure
    // is recorded.
    ASSERT_TRUE(sendBytes(fd, data, std::chrono::steady_clock::now() + 10s))
        << "cannot send " << data.size() << " bytes";
}

} // namespace testsupport
