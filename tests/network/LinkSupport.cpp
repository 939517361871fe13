#include "LinkSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

int threadsNamed(const std::string& name) {
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) {
        return -1;
    }
    while (const dirent* entry = ::readdir(tasks)) {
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
    return count - 1; // the listing's own descriptor
}

ByteArray bytes(std::initializer_list<int> values) {
    ByteArray out;
    for (int v : values) {
        out.push_back(static_cast<sbyte>(v));
    }
    return out;
}

ByteArray asBytes(const std::string& text) {
    return ByteArray(text.begin(), text.end());
}

std::vector<std::uint8_t> readExactly(int fd, std::size_t n, std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> out(n);
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got < n) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            ADD_FAILURE() << "timed out after " << got << " of " << n << " bytes";
            out.resize(got);
            return out;
        }
        const ssize_t r = ::recv(fd, out.data() + got, n - got, 0);
        if (r <= 0) {
            ADD_FAILURE() << "stream ended after " << got << " of " << n << " bytes";
            out.resize(got);
            return out;
        }
        got += static_cast<std::size_t>(r);
    }
    return out;
}

void writeAll(int fd, const std::vector<std::uint8_t>& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace testsupport
