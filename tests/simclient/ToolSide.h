#pragma once

#include "support/LoopbackPort.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The session key of the in-test tool, "Qm7#zK2p", and the frame that hands it over: E5, the length
// 9, the key length 8, key byte 0, then each key byte XOR the one before it.
inline constexpr std::array<std::uint8_t, 8> K{0x51, 0x6D, 0x37, 0x23, 0x7A, 0x4B, 0x32, 0x70};
inline const Bytes keyMessage{0xE5, 0x00, 0x09, 0x08, 0x51, 0x3C, 0x5A, 0x14, 0x59, 0x31, 0x79, 0x42};

Bytes operator+(Bytes a, const Bytes& b);

// The tool's end of one connection, as raw bytes: a listener on a loopback port and the one
// connection accepted from it. Every wait ends at a deadline with std::runtime_error.
class ToolSide {
public:
    static constexpr std::chrono::seconds patience{10};

    ToolSide();
    ToolSide(const ToolSide&) = delete;
    ToolSide& operator=(const ToolSide&) = delete;
    ~ToolSide();

    std::uint16_t port() const { return port_; }
    void accept();
    void send(const Bytes& bytes);
    Bytes receive(std::size_t count);
    // Ends the stream towards the client, which can still send.
    void finishSending();
    // True when the peer ends the stream with nothing more sent.
    bool peerClosed();
    void closeConnection();

private:
    void waitFor(int fd, short events);

    int listener_ = -1;
    int connection_ = -1;
    std::uint16_t port_ = 0;
};
