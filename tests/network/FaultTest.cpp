#include "FailingAllocation.h"
#include "LinkFixture.h"

#include "network/Controller.h"
#include "network/KeyHandler.h"
#include "network/Message.h"
#include "network/MessageSendCollect.h"
#include "network/Session.h"
#include "network/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// A session over one end of a socket pair, set up as the tool sets up an accepted one but not yet
// reading; the test holds the other end.
struct PairedSession {
    PairedSession() {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            throw std::runtime_error("no socket pair");
        }
        peer = pair[1];
        session = Session::create(std::make_shared<Socket>(pair[0]));
        session->setMessageHandler(Controller::gI())
            .setSendCollect(std::make_shared<MessageSendCollect>())
            .setKeyHandler(std::make_shared<KeyHandler>());
    }
    ~PairedSession() {
        session->disconnect();
        ::close(peer);
    }
    PairedSession(const PairedSession&) = delete;
    PairedSession& operator=(const PairedSession&) = delete;

    // True when the tool's end is closed before the deadline, with nothing more sent.
    bool peerClosed() const {
        pollfd ready{peer, POLLIN, 0};
        std::uint8_t byte = 0;
        return ::poll(&ready, 1, 10000) == 1 && ::recv(peer, &byte, 1, 0) == 0;
    }

    int peer = -1;
    std::shared_ptr<Session> session;
};

// Runs the call with its n-th allocation failing; true when that failure came out of it.
bool failsAt(long n, const std::function<void()>& call) {
    try {
        const FailingAllocation failure(n);
        call();
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

TEST_F(LinkTest, AcceptedConnectionWhoseSocketCannotBeMadeIsClosed) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port());
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    int connected = -1;
    int ready = -1;
    ssize_t received = -1;
    bool failed = false;
    {
        // Armed only now, nothing of the test allocates until it is over: the failure meets the accept
        // thread as it takes the new connection over.
        const FailingAllocation failure(1, FailingAllocation::Counted::inEveryThread);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where);
        pollfd closed{fd, POLLIN, 0};
        ready = ::poll(&closed, 1, 10000);
        std::uint8_t byte = 0;
        received = ready == 1 ? ::recv(fd, &byte, 1, 0) : -1;
        failed = failure.happened();
    }
    ::close(fd);
    ASSERT_EQ(connected, 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ready, 1) << "the tool never closed the connection";
    EXPECT_EQ(received, 0);

    auto client = connectKeyed();
    EXPECT_TRUE(waitFor([] { return sessionCount() == 1; })) << "the listener goes on";
}

// Every allocation of making a session fails in turn. Only the sender's writer may fail and still leave
// a session, with a console line; any other failure leaves none. Nothing leaks either way.
TEST_F(LinkTest, OnlyAWriterThatCannotBeMadeStillLeavesASession) {
    bool madeWithoutWriter = false;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        auto socket = std::make_shared<Socket>(pair[0]);
        std::shared_ptr<Session> session;
        bool failed = false;
        std::string printed;
        {
            const CapturedStdout out;
            try {
                const FailingAllocation failure(n);
                session = Session::create(socket);
                failed = failure.happened();
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            printed = out.text();
        }
        socket.reset();
        if (session) {
            EXPECT_TRUE(session->isConnected());
            EXPECT_EQ(printed, failed ? "std::bad_alloc: std::bad_alloc\n" : "");
            madeWithoutWriter = madeWithoutWriter || failed;
            session->disconnect();
        } else {
            EXPECT_EQ(printed, "");
        }
        session.reset();
        std::uint8_t byte = 0;
        EXPECT_EQ(::recv(pair[1], &byte, 1, MSG_DONTWAIT), 0) << "the tool's end is closed";
        ::close(pair[1]);
        if (!failed) {
            break;
        }
    }
    EXPECT_TRUE(madeWithoutWriter);
}

TEST_F(LinkTest, CollectorThatCannotBeStartedCanBeStartedLater) {
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        PairedSession paired;
        const bool failed = failsAt(n, [&paired] { paired.session->startCollect(); });
        if (failed) {
            EXPECT_NO_THROW(paired.session->startCollect());
        }
        // The collector reads: it answers a key request.
        writeAll(paired.peer, {0xE5, 0x00, 0x00});
        EXPECT_EQ(readExactly(paired.peer, 12).size(), 12u);
        if (!failed) {
            break;
        }
    }
}

TEST_F(LinkTest, SenderThatCannotBeMadeEndsTheSession) {
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        PairedSession paired;
        const bool failed = failsAt(n, [&paired] { paired.session->setSentKey(true); });
        if (failed) {
            EXPECT_FALSE(paired.session->isConnected())
                << "keyed without a sender, it would swallow commands";
            EXPECT_TRUE(paired.peerClosed());
        } else {
            paired.session->sendMessage(std::make_shared<Message>(4));
            EXPECT_EQ(readExactly(paired.peer, 3).size(), 3u) << "the sender writes what is queued";
            break;
        }
    }
}

} // namespace
