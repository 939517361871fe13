#pragma once

#include "network/IKeySessionHandler.h"

// Answers a client's key request: writes the key message at once, in clear, then turns scrambling on
// and lets the session's queued messages go.
class KeyHandler : public IKeySessionHandler {
public:
    void sendKey(ISession& session) override;
};
