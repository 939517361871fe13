#pragma once

#include "network/IMessageSendCollect.h"

#include <cstddef>

// Frames messages and, once the session's key has gone out, XORs every byte with the session key at a
// rolling index of its own per direction. Indexes run on across frames for the life of the connection.
class MessageSendCollect : public IMessageSendCollect {
public:
    // The indexes are signed bytes, so a key may have 1 to 127 bytes.
    static constexpr std::size_t longestKey = 127;
    // The frame's length field is 16 bits wide.
    static constexpr std::size_t maxPayload = 65535;

    Message readMessage(ISession& session, StreamReader& input) override;
    void doSendMessage(ISession& session, StreamWriter& output, const Message& message) override;

    sbyte writeKey(ISession& session, sbyte b);
    sbyte readKey(ISession& session, sbyte b);

private:
    sbyte readIndex = 0;
    sbyte writeIndex = 0;
};
