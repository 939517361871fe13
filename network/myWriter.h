#pragma once

#include "network/Bytes.h"
#include "text/Utf8.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// Growable big-endian payload buffer of a message built for sending. It only grows: nothing removes,
// rewinds or clears bytes.
class myWriter {
public:
    // The most bytes a text may have: its count travels as an unsigned 16-bit prefix.
    static constexpr std::size_t maxUtfBytes = 65535;

    myWriter();

    void writeByte(std::int32_t value);
    void writeShort(std::int16_t value);
    void writeInt(std::int32_t value);
    // Appends a text as UTF-8 behind its byte count as an unsigned 16-bit prefix. Each invalid sequence
    // becomes U+FFFD first; a text whose UTF-8 form is longer than maxUtfBytes throws std::length_error
    // and writes nothing.
    void writeUTF(std::string_view text);
    // The same for a text already known to be valid, which is not looked at again.
    void writeUTF(text::ValidUtf8 utf8);

    // A fresh copy of what was written, or none when nothing was: callers may scramble the copy in place.
    std::optional<ByteArray> getData() const;

    // Makes room for n more bytes; the name is part of the format's heritage. A negative n throws
    // std::invalid_argument, room beyond the largest capacity std::length_error.
    void checkLenght(std::int32_t n);

    std::int32_t getPosition() const { return position; }
    std::int32_t getCapacity() const { return capacity; }

private:
    static constexpr std::int32_t initialCapacity = 2048;
    static constexpr std::int32_t growthSlack = 1024;

    // Left uninitialised past position: only written bytes are ever read.
    std::unique_ptr<sbyte[]> buffer;
    std::int32_t position = 0;
    std::int32_t capacity = initialCapacity;
};
