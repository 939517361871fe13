/*
 * Writes a text log to a file opened for appending, one line per event. argument, key and frame
 * each format their line with hex bytes and hand it to line, which calls write until the whole
 * line is out.
 */
#include "sim-client/FrameLog.h"

#include "sim-client/Hex.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace simclient {
namespace {

std::string hexOrDash(std::span<const std::uint8_t> bytes) {
    // An empty span would give an empty hex field, so "-" keeps the field from vanishing.
    return bytes.empty() ? "-" : toHex(bytes);
}

} // namespace

FrameLog::FrameLog(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open log " + path);
    }
}

FrameLog::~FrameLog() {
    ::close(fd_);
}

void FrameLog::argument(const std::string& name, const std::string& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.data());
    line("arg " + name + " " + hexOrDash({bytes, value.size()}));
}

void FrameLog::key(std::span<const std::uint8_t> key) {
    line("key " + toHex(key));
}

void FrameLog::frame(const Frame& frame) {
    line(std::to_string(frame.command) + " " + hexOrDash(frame.payload));
}

void FrameLog::line(std::string text) {
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        // A short write continues from done. EINTR retries, and any other error throws, leaving a
        // partial line in the file.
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
