#pragma once

#include <cstdint>

class ISession;

class IKeySessionHandler {
public:
    // The command of both the client's key request and the tool's key message.
    static constexpr std::int8_t keyCommand = -27;

    virtual ~IKeySessionHandler() = default;

    virtual void sendKey(ISession& session) = 0;
};
