#include "network/myWriter.h"

#include <algorithm>

namespace {
sbyte low8(std::int32_t v) {
    return static_cast<sbyte>(v & 0xFF);
}
} // namespace

myWriter::myWriter() : buffer(std::make_unique_for_overwrite<sbyte[]>(initialCapacity)) {}

void myWriter::checkLenght(std::int32_t n) {
    if (static_cast<std::int64_t>(position) + n <= capacity)
        return;
    // Grows by exactly what was asked plus a fixed slack, never doubling.
    const std::int32_t grown = capacity + n + growthSlack;
    auto bigger = std::make_unique_for_overwrite<sbyte[]>(static_cast<std::size_t>(grown));
    std::copy(buffer.get(), buffer.get() + position, bigger.get());
    buffer = std::move(bigger);
    capacity = grown;
}

void myWriter::writeByte(std::int32_t value) {
    checkLenght(1);
    buffer[position++] = low8(value);
}

void myWriter::writeShort(std::int16_t value) {
    checkLenght(2);
    buffer[position++] = low8(value >> 8);
    buffer[position++] = low8(value);
}

void myWriter::writeInt(std::int32_t value) {
    checkLenght(4);
    buffer[position++] = low8(value >> 24);
    buffer[position++] = low8(value >> 16);
    buffer[position++] = low8(value >> 8);
    buffer[position++] = low8(value);
}

void myWriter::writeUTF(std::string_view utf8) {
    const auto n = static_cast<std::int32_t>(utf8.size());
    writeShort(static_cast<std::int16_t>(static_cast<std::uint16_t>(n)));
    checkLenght(n);
    std::copy(utf8.begin(), utf8.end(), buffer.get() + position);
    position += n;
}

std::optional<ByteArray> myWriter::getData() const {
    if (position <= 0)
        return std::nullopt;
    return ByteArray(buffer.get(), buffer.get() + position);
}
