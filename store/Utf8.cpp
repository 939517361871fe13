#include "store/Utf8.h"

#include <algorithm>
#include <cstddef>

namespace store {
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

} // namespace

std::string toValidUtf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Lead lead = classify(static_cast<unsigned char>(bytes[i]));
        std::size_t fitting = lead.length == 0 ? 0 : 1;
        while (fitting > 0 && fitting < lead.length && i + fitting < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + fitting]);
            const unsigned char low = fitting == 1 ? lead.low : 0x80;
            const unsigned char high = fitting == 1 ? lead.high : 0xBF;
            if (next < low || next > high) {
                break;
            }
            ++fitting;
        }
        if (fitting > 0 && fitting == lead.length) {
            text.append(bytes.substr(i, fitting));
        } else {
            text.append(replacement);
        }
        i += std::max<std::size_t>(fitting, 1);
    }
    return text;
}

} // namespace store
