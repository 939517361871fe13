#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A bare game client on a raw socket: it asks for the key, takes it, and can then undo the rolling
// scrambling of what it receives, so each round's bytes can be checked outside the timed part.
class KeyedClient {
public:
    // Throws when the listener does not answer with a well-formed key message.
    static KeyedClient connect(std::uint16_t port);

    int fd() const { return descriptor; }
    // Turns the next bytes of the stream back into clear text, in place.
    void unscramble(std::span<std::uint8_t> bytes);

private:
    KeyedClient(int fd, std::vector<std::uint8_t> key);

    int descriptor;
    std::vector<std::uint8_t> key;
    std::size_t position = 0;
};
