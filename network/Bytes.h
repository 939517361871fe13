#pragma once

#include <cstdint>
#include <vector>

// The client link keeps every byte array as signed 8-bit values; on the wire only the bit pattern
// counts (-27 is the byte E5).
using sbyte = std::int8_t;
using ByteArray = std::vector<sbyte>;
