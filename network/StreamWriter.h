#pragma once

#include "network/Bytes.h"

#include <cstdint>
#include <memory>

class Socket;

// Binary writer over a connection. Bytes are gathered until flush, which hands the whole frame to the
// kernel at once: the bytes and their order are those written, only the number of system calls drops.
// A payload is taken over rather than copied.
class StreamWriter {
public:
    explicit StreamWriter(std::shared_ptr<Socket> socket);

    void writeByte(sbyte value);
    void writeShort(std::int16_t value);
    void write(ByteArray&& bytes);
    // Throws std::system_error when the connection is gone; what was gathered is dropped either way.
    void flush();
    // Drops what was gathered since the last flush.
    void discard();
    // Shuts the connection down, which also ends a read blocked on it.
    void close();

private:
    std::shared_ptr<Socket> socket;
    // What was written before the first payload, and from the payload on.
    ByteArray head;
    ByteArray body;
};
