#include "text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace text {
namespace {

// What a lead byte promises: the length of its sequence and the range allowed for the second byte, which
// is where overlong forms, surrogates and values past U+10FFFF are told apart. Length 0: never a lead.
struct Lead {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

Lead classify(unsigned char byte) {
    if (byte < 0x80) {
        return {1, 0, 0};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (byte == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (byte == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (byte == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (byte == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

// How many bytes the sequence at the front of bytes takes, and whether they form a character; an
// invalid sequence takes its maximal subpart, at least one byte.
struct Sequence {
    std::size_t length;
    bool valid;
};

Sequence sequenceAt(std::string_view bytes) {
    const Lead lead = classify(static_cast<unsigned char>(bytes[0]));
    std::size_t fitting = lead.length == 0 ? 0 : 1;
    while (fitting > 0 && fitting < lead.length && fitting < bytes.size()) {
        const auto next = static_cast<unsigned char>(bytes[fitting]);
        const unsigned char low = fitting == 1 ? lead.low : 0x80;
        const unsigned char high = fitting == 1 ? lead.high : 0xBF;
        if (next < low || next > high) {
            break;
        }
        ++fitting;
    }
    if (fitting > 0 && fitting == lead.length) {
        return {fitting, true};
    }
    return {fitting > 0 ? fitting : 1, false};
}

// The length of the plain ASCII front of bytes, the usual case: it is looked at a block at a time, a
// loop the compiler turns into vector instructions.
std::size_t asciiFront(std::string_view bytes) {
    using Lanes = std::uint64_t __attribute__((vector_size(16)));
    constexpr std::size_t block = 8 * sizeof(Lanes);
    std::size_t i = 0;
    for (; bytes.size() - i >= block; i += block) {
        Lanes seen{};
#pragma GCC unroll 8
        for (std::size_t j = 0; j < block; j += sizeof(Lanes)) {
            Lanes lanes;
            std::memcpy(&lanes, bytes.data() + i + j, sizeof lanes);
            seen |= lanes;
        }
        if (((seen[0] | seen[1]) & 0x8080808080808080) != 0) {
            break;
        }
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) {
        ++i;
    }
    return i;
}

// The length of the longest valid front of bytes.
std::size_t validFront(std::string_view bytes) {
    std::size_t i = asciiFront(bytes);
    while (i < bytes.size()) {
        const Sequence sequence = sequenceAt(bytes.substr(i));
        if (!sequence.valid) {
            return i;
        }
        i += sequence.length;
        i += asciiFront(bytes.substr(i));
    }
    return i;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    return validFront(bytes) == bytes.size();
}

std::string toValidUtf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    for (;;) {
        const std::size_t valid = validFront(bytes);
        text.append(bytes.substr(0, valid));
        bytes.remove_prefix(valid);
        if (bytes.empty()) {
            return text;
        }
        text.append(replacement);
        bytes.remove_prefix(sequenceAt(bytes).length);
    }
}

ValidUtf8 ValidUtf8::of(std::string_view bytes, std::string& storage) {
    if (isValidUtf8(bytes)) {
        return ValidUtf8(bytes);
    }
    storage = toValidUtf8(bytes);
    return ValidUtf8(storage);
}

ValidUtf8 ValidUtf8::cutAt(std::size_t limit) const {
    if (bytes.size() <= limit) {
        return *this;
    }
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
    }
    return ValidUtf8(bytes.substr(0, end));
}

} // namespace text
