#include "network/SessionManager.h"

SessionManager& SessionManager::gI() {
    // Never destroyed: detached session threads may still reach it while the process ends.
    static auto* instance = new SessionManager();
    return *instance;
}

void SessionManager::disconnectAll() {
    std::vector<std::shared_ptr<ISession>> copy;
    {
        auto& manager = gI();
        std::lock_guard guard(manager.sessionsLock);
        copy = manager.sessions;
    }
    // Without the lock: each disconnect takes it to remove its own session.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        try {
            (*it)->disconnect();
        } catch (...) {
        }
        try {
            (*it)->dispose();
        } catch (...) {
        }
    }
}
