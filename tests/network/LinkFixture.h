#pragma once

#include "LinkSupport.h"
#include "network/ISession.h"
#include "network/SessionAcceptHandler.h"
#include "sim-client/GameLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

// The process's listener, started once on a free loopback port with the tool's own accept handler.
// Every test starts with the run flag set and must leave no session and no session thread behind.
class LinkTest : public ::testing::Test {
public:
    static std::uint16_t port();

protected:
    void SetUp() override;
    void TearDown() override;

    simclient::GameLink connect();
    // Connects, asks for the key and takes it.
    simclient::GameLink connectKeyed();

    static std::atomic<bool> running;
    std::shared_ptr<SessionAcceptHandler> handler;
    std::vector<std::weak_ptr<ISession>> seen;
    int descriptorsAtStart = 0;
};
