#pragma once

#include "network/INetwork.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>

// The process-wide listener for the game clients. Each accepted connection becomes a session that the
// accept handler sets up and that is then added to the session list. There is no stop: the accept
// thread lasts as long as the process.
class Network : public INetwork {
public:
    static constexpr const char* defaultListenAddress = "127.0.0.1";

    static Network& gI();

    // Makes the accept thread; it waits until start has begun listening.
    Network& init();
    // The IPv4 address to listen on. Setting it once start has begun throws std::logic_error.
    Network& setListenAddress(std::string address);
    INetwork& setAcceptHandler(std::shared_ptr<ISessionAcceptHandler> handler) override;
    std::shared_ptr<ISessionAcceptHandler> getAcceptHandler();
    // Raises on a negative port or a missing accept handler, and std::logic_error when init has not made
    // the accept thread or start has already run; a failure to listen ends the process.
    INetwork& start(std::int32_t port) override;

    // Body of the accept thread.
    void Run();

private:
    Network() = default;
    void acceptOne();

    std::mutex handlerLock;
    std::shared_ptr<ISessionAcceptHandler> acceptHandler;
    std::string listenAddress = defaultListenAddress;
    int listener = -1;
    std::int32_t port = -1;
    bool acceptThreadMade = false;
    std::atomic<bool> started{false};
    std::promise<void> listening;
};
