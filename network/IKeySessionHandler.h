#pragma once

class ISession;

class IKeySessionHandler {
public:
    virtual ~IKeySessionHandler() = default;

    virtual void sendKey(ISession& session) = 0;
};
