#pragma once

#include "network/ISession.h"

#include <memory>
#include <mutex>
#include <vector>

// The process-wide list of sessions. Every add, remove and walk holds sessionsLock; a walk that must
// call into sessions which take the lock themselves works on a copy made under it.
class SessionManager {
public:
    static SessionManager& gI();

    // The shutdown's walk: every listed session, from the last added to the first, is disconnected and
    // then disposed. A failure of one step of one session is ignored and the walk goes on.
    static void disconnectAll();

    std::vector<std::shared_ptr<ISession>> sessions;
    std::mutex sessionsLock;
};
