#pragma once

#include "network/Bytes.h"

#include <cstdint>
#include <span>

class ArrayCast {
public:
    ArrayCast() = delete;

    // Same bit patterns, signed: 80 becomes -128, FF becomes -1.
    static ByteArray cast(std::span<const std::uint8_t> src);
};
