#pragma once

#include "network/Message.h"

class ISession;
class StreamReader;
class StreamWriter;

// The frame codec of one connection, shared by its reading and its writing thread.
class IMessageSendCollect {
public:
    virtual ~IMessageSendCollect() = default;

    // Reads the next frame; a stream error or the end of the stream before the payload is raised.
    virtual Message readMessage(ISession& session, StreamReader& input) = 0;
    // Writes one frame; a write failure is reported on the console, never raised.
    virtual void doSendMessage(ISession& session, StreamWriter& output, const Message& message) = 0;
};
