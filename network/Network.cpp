#include "network/Network.h"

#include "network/ConsoleLog.h"
#include "network/EndProcess.h"
#include "network/ISessionAcceptHandler.h"
#include "network/Session.h"
#include "network/SessionManager.h"
#include "network/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Returns the listening descriptor, or -1.
int listenOn(const std::string& address, std::int32_t port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port > 65535 || ::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        return -1;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // Lets the tool listen again right after a restart while old connections linger in TIME_WAIT; on
    // this platform it does not let two listeners share the port.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(fd, INT_MAX) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

Network& Network::gI() {
    // Never destroyed: the accept thread uses it until the process ends.
    static auto* instance = new Network();
    return *instance;
}

Network& Network::init() {
    try {
        std::thread([this, go = listening.get_future()] {
            go.wait();
            Run();
        }).detach();
        acceptThreadMade = true;
    } catch (const std::exception& error) {
        linklog::writeLine(linklog::errorText(error));
    }
    return *this;
}

Network& Network::setListenAddress(std::string address) {
    if (started) {
        throw std::logic_error("Network::setListenAddress: the listener has already started");
    }
    listenAddress = std::move(address);
    return *this;
}

INetwork& Network::setAcceptHandler(std::shared_ptr<ISessionAcceptHandler> handler) {
    std::lock_guard guard(handlerLock);
    acceptHandler = std::move(handler);
    return *this;
}

std::shared_ptr<ISessionAcceptHandler> Network::getAcceptHandler() {
    std::lock_guard guard(handlerLock);
    if (!acceptHandler) {
        throw std::runtime_error("AcceptHandler has not been initialized!");
    }
    return acceptHandler;
}

INetwork& Network::start(std::int32_t p) {
    if (p < 0) {
        throw std::invalid_argument("Please initialize the server port!");
    }
    getAcceptHandler();
    if (!acceptThreadMade) {
        throw std::logic_error("Network::start: there is no accept thread; init must come first");
    }
    if (started) {
        throw std::logic_error("Network::start: the listener has already started");
    }
    port = p;
    listener = listenOn(listenAddress, port);
    if (listener < 0) {
        linklog::writeLine("Error initializing server at port " + std::to_string(p) + "\n");
        endProcess();
    }
    started = true;
    listening.set_value();
    linklog::writeLine("Server initialized and listening on port " + std::to_string(port) + "\n");
    return *this;
}

void Network::Run() {
    while (started) {
        try {
            acceptOne();
        } catch (...) {
            // A failed accept or set-up costs that one connection only.
        }
    }
}

void Network::acceptOne() {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        // Out of descriptors and the like: pause, or the loop would spin on the same error.
        if (errno != EINTR && errno != ECONNABORTED) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return;
    }
    auto socket = Socket::adopt(fd);
    // Frames are small and each is written whole: send them at once rather than wait for an ACK.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    std::shared_ptr<Session> session = Session::create(socket);
    try {
        getAcceptHandler()->sessionInit(session);
        auto& manager = SessionManager::gI();
        std::lock_guard guard(manager.sessionsLock);
        if (session->isConnected()) {
            manager.sessions.push_back(session);
        }
    } catch (...) {
        session->disconnect();
        throw;
    }
}
