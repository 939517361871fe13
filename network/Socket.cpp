#include "network/Socket.h"

#include <sys/socket.h>
#include <unistd.h>

std::shared_ptr<Socket> Socket::adopt(int fd) {
    try {
        return std::make_shared<Socket>(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
}

Socket::Socket(int fd) : descriptor(fd) {}

Socket::~Socket() {
    ::close(descriptor);
}

void Socket::shutdown() noexcept {
    ::shutdown(descriptor, SHUT_RDWR);
}
