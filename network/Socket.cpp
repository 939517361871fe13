#include "network/Socket.h"

#include <sys/socket.h>
#include <unistd.h>

Socket::Socket(int fd) : descriptor(fd) {}

Socket::~Socket() {
    ::close(descriptor);
}

void Socket::shutdown() noexcept {
    ::shutdown(descriptor, SHUT_RDWR);
}
