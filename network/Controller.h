#pragma once

#include "network/IMessageHandler.h"

#include <memory>

// The one message handler: every message from a client other than the key request ends here.
class Controller : public IMessageHandler {
public:
    static std::shared_ptr<Controller> gI();

    void onMessage(const std::shared_ptr<ISession>& session, const Message& message) override;
};
