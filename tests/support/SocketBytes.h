#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Raw bytes on a connected socket, for a test that stands at one end of a connection, each call bounded
// by a deadline.

// The next n bytes; fewer when the peer ends the stream, the connection fails or the deadline passes.
std::vector<std::uint8_t> receiveBytes(int fd, std::size_t n, std::chrono::steady_clock::time_point deadline);

// Sends all the bytes, without SIGPIPE; false when the connection fails or the deadline passes first.
bool sendBytes(int fd, const std::vector<std::uint8_t>& bytes,
               std::chrono::steady_clock::time_point deadline);

} // namespace testsupport
