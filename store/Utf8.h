#pragma once

#include <string>
#include <string_view>

namespace store {

// Copies bytes, putting one U+FFFD in place of each maximal subpart of an invalid UTF-8 sequence (the
// practice the Unicode standard recommends and common decoders follow). Never fails.
std::string toValidUtf8(std::string_view bytes);

} // namespace store
