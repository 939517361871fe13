/*
 * Checks that Session::setKeyText may be called any number of times before the first session
 * exists, with the last call winning, and that a later call throws while sessions keep the key
 * already in force.
 */
#include "network/Session.h"
#include "network/Socket.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Makes a session on a socket pair only to copy its key as text, then disconnects it and closes
// the test's end.
std::string keyOfANewSession() {
    int pair[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    auto session = Session::create(std::make_shared<Socket>(pair[0]));
    const ByteArray& key = session->getKey();
    std::string text(key.begin(), key.end());
    session->disconnect();
    ::close(pair[1]);
    return text;
}

// No session of this program is made before this test.
TEST(KeyText, SetBeforeTheFirstSessionKeysEverySessionAndALaterOneIsRefused) {
    Session::setKeyText("Zyxwvuts");
    // Still before any session, so this replaces the text set just above.
    Session::setKeyText("Abcdefgh");
    EXPECT_EQ(keyOfANewSession(), "Abcdefgh");

    // Once a session has been made, the call throws and the key stays as it was.
    EXPECT_THROW(Session::setKeyText("Qrstuvwx"), std::logic_error);
    EXPECT_EQ(keyOfANewSession(), "Abcdefgh");
}

} // namespace
