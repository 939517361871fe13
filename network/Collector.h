#pragma once

#include <memory>
#include <mutex>

class IMessageHandler;
class IMessageSendCollect;
class Session;
class StreamReader;

// The incoming side of a session: the "Collector" thread reads frames until the connection ends, answers
// the key request, and tears the session down when its loop is over.
class Collector {
public:
    Collector(const std::shared_ptr<Session>& session, std::shared_ptr<StreamReader> input);

    // Body of the "Collector" thread.
    void run();
    // Closes the stream, which ends a read blocked on it.
    void close();
    void setSendCollect(std::shared_ptr<IMessageSendCollect> codec);
    void setMessageHandler(std::shared_ptr<IMessageHandler> handler);
    // Drops the links to the session, the stream and the codec; the handler stays.
    void dispose();

private:
    struct Links {
        std::shared_ptr<Session> session;
        std::shared_ptr<StreamReader> input;
        std::shared_ptr<IMessageSendCollect> sendCollect;
        std::shared_ptr<IMessageHandler> messageHandler;
    };
    Links links();
    void readUntilClosed();

    std::mutex lock;
    std::weak_ptr<Session> session;
    std::shared_ptr<StreamReader> input;
    std::shared_ptr<IMessageSendCollect> sendCollect;
    std::shared_ptr<IMessageHandler> messageHandler;
};
