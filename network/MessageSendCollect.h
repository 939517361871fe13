#pragma once

#include "network/IMessageSendCollect.h"

// Frames messages and, once the session's key has gone out, XORs every byte with the session key at a
// rolling index of its own per direction. Indexes run on across frames for the life of the connection.
class MessageSendCollect : public IMessageSendCollect {
public:
    Message readMessage(ISession& session, StreamReader& input) override;
    void doSendMessage(ISession& session, StreamWriter& output, const Message& message) override;

    sbyte writeKey(ISession& session, sbyte b);
    sbyte readKey(ISession& session, sbyte b);

private:
    sbyte readIndex = 0;
    sbyte writeIndex = 0;
};
