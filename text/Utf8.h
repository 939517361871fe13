#pragma once

#include <string>
#include <string_view>

// UTF-8 checks and repair for the texts that go on the wire and on disk.
namespace text {

bool isValidUtf8(std::string_view bytes);

// Copies bytes, putting one U+FFFD in place of each maximal subpart of an invalid UTF-8 sequence (the
// practice the Unicode standard recommends and common decoders follow). Surrogates count as invalid.
// Never fails.
std::string toValidUtf8(std::string_view bytes);

// The bytes themselves when they are valid UTF-8, else their repaired copy, kept in storage.
std::string_view asValidUtf8(std::string_view bytes, std::string& storage);

} // namespace text
