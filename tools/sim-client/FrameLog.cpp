#include "sim-client/FrameLog.h"

#include "sim-client/Hex.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace simclient {

FrameLog::FrameLog(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open log " + path);
    }
}

FrameLog::~FrameLog() {
    ::close(fd_);
}

void FrameLog::key(std::span<const std::uint8_t> key) {
    line("key " + toHex(key));
}

void FrameLog::frame(const Frame& frame) {
    line(std::to_string(frame.command) + " " + (frame.payload.empty() ? "-" : toHex(frame.payload)));
}

void FrameLog::line(std::string text) {
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "cannot write the log");
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace simclient
