#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class IMessageSendCollect;
class Message;
class Session;
class StreamWriter;

// The outgoing side of a session: a queue that the command set fills and the "Sender" thread drains.
class Sender {
public:
    Sender(const std::shared_ptr<Session>& session, std::shared_ptr<StreamWriter> output);

    // Body of the "Sender" thread.
    void run();
    // Queues without blocking; a message for a session that is gone is dropped.
    void sendMessage(std::shared_ptr<const Message> message);
    // Writes a message at once on the calling thread, with the same codec and stream as the queue.
    void writeNow(const Message& message);
    // Drops what is queued and closes the stream.
    void close();
    void setSendCollect(std::shared_ptr<IMessageSendCollect> codec);
    // Drops every link, so the thread finds nothing left to do.
    void dispose();

private:
    struct Links {
        std::shared_ptr<Session> session;
        std::shared_ptr<StreamWriter> output;
        std::shared_ptr<IMessageSendCollect> sendCollect;
    };
    Links links();

    std::mutex lock;
    std::condition_variable wake;
    std::weak_ptr<Session> session;
    std::deque<std::shared_ptr<const Message>> queue;
    std::shared_ptr<StreamWriter> output;
    std::shared_ptr<IMessageSendCollect> sendCollect;
};
