#pragma once

#include "network/Bytes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class Socket;

class EndOfStreamError : public std::runtime_error {
public:
    EndOfStreamError() : std::runtime_error("Unable to read beyond the end of the stream.") {}
};

// Binary reader over a connection, buffered so that a frame header costs no system call of its own.
class StreamReader {
public:
    explicit StreamReader(std::shared_ptr<Socket> socket);

    // Throws EndOfStreamError at the end of the stream, std::system_error on a read error.
    sbyte readSByte();
    // Up to n bytes: fewer only when the stream ends first, without an error.
    std::vector<std::uint8_t> read(std::size_t n);
    void close();

private:
    // False at the end of the stream.
    bool fill();

    std::shared_ptr<Socket> socket;
    std::array<std::uint8_t, 4096> buffer{};
    std::size_t head = 0;
    std::size_t tail = 0;
};
