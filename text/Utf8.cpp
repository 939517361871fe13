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

// The length of the longest valid front of bytes. Plain ASCII, the usual case, goes eight bytes a step.
std::size_t validFront(std::string_view bytes) {
    constexpr std::uint64_t highBits = 0x8080808080808080;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint64_t word = 0;
        if (bytes.size() - i >= sizeof word) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & highBits) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const Sequence sequence = sequenceAt(bytes.substr(i));
        if (!sequence.valid) {
            return i;
        }
        i += sequence.length;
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

std::string_view asValidUtf8(std::string_view bytes, std::string& storage) {
    if (isValidUtf8(bytes)) {
        return bytes;
    }
    storage = toValidUtf8(bytes);
    return storage;
}

} // namespace text
