#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 checks and repair for the texts that go on the wire and on disk.
namespace text {

bool isValidUtf8(std::string_view bytes);

// Copies bytes, putting one U+FFFD in place of each maximal subpart of an invalid UTF-8 sequence (the
// practice the Unicode standard recommends and common decoders follow). Surrogates count as invalid.
// Never fails.
std::string toValidUtf8(std::string_view bytes);

// A text known to be valid UTF-8: it is made only by checking or repairing, so whoever takes one need
// not look at its bytes again.
class ValidUtf8 {
public:
    // The bytes themselves when they are valid, else their repaired copy, kept in storage.
    static ValidUtf8 of(std::string_view bytes, std::string& storage);

    std::string_view view() const { return bytes; }
    // The longest front of at most limit bytes that ends between two characters.
    ValidUtf8 cutAt(std::size_t limit) const;

private:
    explicit ValidUtf8(std::string_view valid) : bytes(valid) {}

    std::string_view bytes;
};

} // namespace text
