#pragma once

#include "network/ISession.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class Collector;
class IMessageSendCollect;
class Sender;
class Socket;
class StreamWriter;

// One connected game client: its connection, its outgoing queue and "Sender" thread, its reading
// "Collector" thread, the session key and the two flags.
class Session : public ISession, public std::enable_shared_from_this<Session> {
public:
    // The key text is a setting of the link. Setting it once a session key has been built from it
    // throws std::logic_error.
    static constexpr const char* defaultKeyText = "Kw7pZr2x";
    static void setKeyText(std::string text);

    // A failure to make the sender's writer is written to the console and leaves a session that never
    // sends; any other failure throws.
    static std::shared_ptr<Session> create(std::shared_ptr<Socket> client);

    ISession& setSendCollect(std::shared_ptr<IMessageSendCollect> codec) override;
    ISession& setMessageHandler(std::shared_ptr<IMessageHandler> handler) override;
    ISession& setKeyHandler(std::shared_ptr<IKeySessionHandler> handler) override;
    ISession& startCollect() override;
    bool isConnected() const override;
    void sendMessage(std::shared_ptr<const Message> message) override;
    void doSendMessage(std::shared_ptr<const Message> message) override;
    void disconnect() override;
    void dispose() override;
    void sendKey() override;
    const ByteArray& getKey() const override;
    bool sentKey() const override;
    // A "Sender" thread that cannot be made tears the session down and throws.
    void setSentKey(bool sent) override;

    // Writes one frame, unless the session is no longer connected; false then. Every frame goes through
    // here, so the teardown can wait for the one in flight.
    bool writeFrame(IMessageSendCollect& codec, StreamWriter& output, const Message& message);

private:
    explicit Session(std::shared_ptr<Socket> client);
    struct Links {
        std::shared_ptr<Socket> client;
        std::shared_ptr<Sender> sender;
        std::shared_ptr<Collector> collector;
    };
    Links links();
    void disposeLinks();

    const ByteArray key;
    std::shared_ptr<IKeySessionHandler> keyHandler;
    std::atomic<bool> keySent{false};
    std::atomic<bool> connected{true};
    std::atomic<bool> sendThreadStarted{false};
    std::atomic<bool> collectThreadStarted{false};

    // Guards the three links below, which the teardown clears while other threads may read them.
    std::mutex linksLock;
    std::shared_ptr<Socket> client;
    std::shared_ptr<Sender> sender;
    std::shared_ptr<Collector> collector;

    // Serialises the teardown, so the collector's own disconnect and the shutdown's never interleave.
    std::mutex teardownLock;
    // Held while one frame is written.
    std::mutex frameLock;
};
