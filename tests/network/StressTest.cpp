/*
 * Broadcasts 10000 useItem commands to 50 steady clients while 150 churning clients connect, take
 * keys, read and drop at random. It then checks that each steady client got every number exactly
 * once and in order. Each steady client has its own reader thread, which decodes command-5
 * payloads until the closing chat. churn runs up to ten rounds per churning client and stops early
 * once the broadcast is over.
 */
#include "LinkFixture.h"

#include "network/Service.h"

#include <random>
#include <sys/socket.h>
#include <thread>

using namespace testsupport;

namespace {

constexpr int stableClients = 50;
constexpr int churningClients = 150;
constexpr int commands = 10000;

// Sets SO_RCVTIMEO so a blocked read gives up after the limit instead of hanging the test.
void limitReadWait(int fd, std::chrono::seconds limit) {
    timeval tv{static_cast<time_t>(limit.count()), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Comes and goes while the broadcast runs: sometimes keyed, sometimes reading, sometimes reset.
void churn(unsigned seed, const std::atomic<bool>& broadcasting,
           const std::function<simclient::GameLink()>& connect) {
    std::mt19937 random(seed);
    // Seeding by index makes each churner's choices repeat from run to run.
    for (int round = 0; round < 10 && broadcasting; ++round) {
        try {
            auto link = connect();
            limitReadWait(link.fd(), std::chrono::seconds(2));
            // Three rounds in four do the key exchange and then read up to 49 frames; the rest
            // connect and leave without a key.
            if (random() % 4 != 0) {
                link.requestKey();
                link.awaitKey();
                for (auto frames = random() % 50; frames > 0; --frames) {
                    link.readFrame();
                }
            }
            // One round in three sets a zero linger, so the link's closing at the end of the try
            // block resets the connection.
            if (random() % 3 == 0) {
                linger hard{1, 0};
                ::setsockopt(link.fd(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            }
        } catch (const std::exception&) {
            // A churning client may find its reads cut short; only the steady clients are checked.
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    }
}

TEST_F(LinkTest, BroadcastUnderChurnReachesEverySteadyClientInOrder) {
    std::vector<simclient::GameLink> steady;
    for (int i = 0; i < stableClients; ++i) {
        steady.push_back(connectKeyed());
        // 60 seconds lets a steady reader wait through the whole broadcast but still end if frames
        // stop coming.
        limitReadWait(steady.back().fd(), std::chrono::seconds(60));
    }
    ASSERT_TRUE(waitFor([] { return sessionCount() == stableClients; }));

    std::vector<std::vector<std::int32_t>> received(stableClients);
    std::vector<std::thread> readers;
    for (int i = 0; i < stableClients; ++i)
        readers.emplace_back([&, i] {
            try {
                while (auto frame = steady[i].readFrame()) {
                    if (frame->command == 6)
                        return; // the closing chat
                    const auto& p = frame->payload;
                    if (frame->command != 5 || p.size() != 4) {
                        return;
                    }
                    // Rebuilds the big-endian int that useItem wrote.
                    received[i].push_back(
                        static_cast<std::int32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]));
                }
            } catch (const std::exception&) {
            }
        });

    std::atomic<bool> broadcasting{true};
    std::vector<std::thread> churners;
    for (int i = 0; i < churningClients; ++i)
        churners.emplace_back(
            [&, i] { churn(static_cast<unsigned>(i), broadcasting, [this] { return connect(); }); });

    for (int i = 0; i < commands; ++i) {
        Service::gI().useItem(i);
        // A short pause every 20 commands gives the churners time to connect and leave during the
        // broadcast.
        if (i % 20 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    broadcasting = false;
    // The flag is cleared first so churners start no new rounds; the chat then tells each steady
    // reader to stop.
    Service::gI().chat("end");

    for (auto& t : readers) {
        t.join();
    }
    for (auto& t : churners) {
        t.join();
    }

    // The exact sequence 0 to 9999 that each steady client must have received.
    std::vector<std::int32_t> all(commands);
    for (int i = 0; i < commands; ++i) {
        all[i] = i;
    }
    for (int i = 0; i < stableClients; ++i)
        EXPECT_TRUE(received[i] == all) << "steady client " << i << " got " << received[i].size() << " of "
                                        << commands << " commands, or not in order";
}

} // namespace
