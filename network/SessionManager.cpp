#include "network/SessionManager.h"

SessionManager& SessionManager::gI() {
    // Never destroyed: detached session threads may still reach it while the process ends.
    static auto* instance = new SessionManager();
    return *instance;
}
