#pragma once

#include "sim-client/GameLink.h"

#include <cstdint>
#include <span>
#include <string>

namespace simclient {

// Appends one line per event to a file, each line written whole as soon as it is known, so that a
// reader polling the file never waits for a buffer.
class FrameLog {
public:
    // Throws std::runtime_error when the file cannot be opened for appending.
    explicit FrameLog(const std::string& path);
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    ~FrameLog();

    // "arg <option name> <hex of the value, or - when empty>"
    void argument(const std::string& name, const std::string& value);
    // "key <hex>"
    void key(std::span<const std::uint8_t> key);
    // "<signed command> <hex payload, or - when empty>"
    void frame(const Frame& frame);

private:
    void line(std::string text);

    int fd_;
};

} // namespace simclient
