/*
 * Parses trimmed, optionally signed decimal text into a 32-bit integer, with none for anything
 * else.
 */
#include "console/NumberText.h"

#include <cstdint>

namespace {

bool isBlank(char c) {
    // Space plus tab, newline, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

std::optional<std::int32_t> readNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Empty, blank or sign-only text is none.
    if (text.empty()) {
        return std::nullopt;
    }
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // "-2147483648" ends at INT32_MIN and is kept; "2147483648" reaches the same value, then
        // negates past INT32_MAX and is none.
        value = value * 10 - (c - '0');
        if (value < INT32_MIN) {
            return std::nullopt;
        }
    }
    if (!negative) {
        value = -value;
        if (value > INT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}
