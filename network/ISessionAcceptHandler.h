#pragma once

#include <memory>

class ISession;

// What the listener calls for every session: once when it is made, once when its reading ends.
class ISessionAcceptHandler {
public:
    virtual ~ISessionAcceptHandler() = default;

    virtual void sessionInit(const std::shared_ptr<ISession>& session) = 0;
    virtual void sessionDisconnect(const std::shared_ptr<ISession>& session) = 0;
};
