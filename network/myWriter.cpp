#include "network/myWriter.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

sbyte low8(std::int32_t v) {
    return static_cast<sbyte>(v & 0xFF);
}

[[noreturn]] void refuseText(std::size_t bytes) {
    throw std::length_error("a text of " + std::to_string(bytes) + " bytes does not fit its count");
}

constexpr auto largestCapacity = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

} // namespace

myWriter::myWriter() : buffer(std::make_unique_for_overwrite<sbyte[]>(initialCapacity)) {}

void myWriter::checkLenght(std::int32_t n) {
    if (n < 0) {
        throw std::invalid_argument("cannot make room for " + std::to_string(n) + " bytes");
    }
    const std::size_t wanted = static_cast<std::size_t>(position) + static_cast<std::size_t>(n);
    if (wanted <= static_cast<std::size_t>(capacity)) {
        return;
    }
    // Grows by exactly what was asked plus a fixed slack, never doubling.
    const std::size_t grown = static_cast<std::size_t>(capacity) + static_cast<std::size_t>(n) + growthSlack;
    if (grown > largestCapacity) {
        throw std::length_error("a payload buffer cannot grow to " + std::to_string(grown) + " bytes");
    }
    auto bigger = std::make_unique_for_overwrite<sbyte[]>(grown);
    std::copy(buffer.get(), buffer.get() + position, bigger.get());
    buffer = std::move(bigger);
    capacity = static_cast<std::int32_t>(grown);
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

void myWriter::writeUTF(std::string_view text) {
    // Repairing never shortens a text, so one already too long is refused before it is read.
    if (text.size() > maxUtfBytes) {
        refuseText(text.size());
    }
    std::string repaired;
    writeUTF(text::ValidUtf8::of(text, repaired));
}

void myWriter::writeUTF(text::ValidUtf8 valid) {
    const std::string_view utf8 = valid.view();
    if (utf8.size() > maxUtfBytes) {
        refuseText(utf8.size());
    }
    const auto n = static_cast<std::int32_t>(utf8.size());
    writeShort(static_cast<std::int16_t>(static_cast<std::uint16_t>(n)));
    checkLenght(n);
    std::copy(utf8.begin(), utf8.end(), buffer.get() + position);
    position += n;
}

std::optional<ByteArray> myWriter::getData() const {
    if (position <= 0) {
        return std::nullopt;
    }
    return ByteArray(buffer.get(), buffer.get() + position);
}
