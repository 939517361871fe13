/*
 * The interface that receives each decoded message together with its session.
 */
#pragma once

#include <memory>

class ISession;
class Message;

class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;

    virtual void onMessage(const std::shared_ptr<ISession>& session, const Message& message) = 0;
};
