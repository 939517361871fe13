/*
 * Copies the bytes one by one into a new signed array.
 */
#include "network/ArrayCast.h"

ByteArray ArrayCast::cast(std::span<const std::uint8_t> src) {
    ByteArray out(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        out[i] = static_cast<sbyte>(src[i]);
    }
    return out;
}
