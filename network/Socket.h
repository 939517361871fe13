#pragma once

#include <memory>

// One accepted TCP connection. Shutting it down wakes any thread blocked on it; the descriptor is
// closed only when the last owner lets go, so a descriptor number is never reused under a reader.
class Socket {
public:
    // Takes an open descriptor over; when that fails, the descriptor is closed before the error leaves.
    static std::shared_ptr<Socket> adopt(int fd);

    explicit Socket(int fd);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return descriptor; }
    void shutdown() noexcept;

private:
    int descriptor;
};
