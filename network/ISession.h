#pragma once

#include "network/Bytes.h"

#include <memory>

class IKeySessionHandler;
class IMessageHandler;
class IMessageSendCollect;
class Message;

// One connected game client, as the listener, the codec and the command set see it.
class ISession {
public:
    virtual ~ISession() = default;

    virtual ISession& setSendCollect(std::shared_ptr<IMessageSendCollect> codec) = 0;
    virtual ISession& setMessageHandler(std::shared_ptr<IMessageHandler> handler) = 0;
    virtual ISession& setKeyHandler(std::shared_ptr<IKeySessionHandler> handler) = 0;
    virtual ISession& startCollect() = 0;
    virtual bool isConnected() const = 0;
    // Queues a message for the session's "Sender" thread.
    virtual void sendMessage(std::shared_ptr<const Message> message) = 0;
    // Writes a message at once on the calling thread; only the key message goes this way.
    virtual void doSendMessage(std::shared_ptr<const Message> message) = 0;
    virtual void disconnect() = 0;
    virtual void dispose() = 0;
    virtual void sendKey() = 0;
    virtual const ByteArray& getKey() const = 0;
    virtual bool sentKey() const = 0;
    virtual void setSentKey(bool sent) = 0;
};
