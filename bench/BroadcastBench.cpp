/*
 * Measures how long the listener's broadcasts take to reach keyed clients over loopback TCP,
 * against a floor of plain sends of the same bytes on prepared socket pairs. run starts the
 * listener in this process and connects clients in steps of 1, 10 and 100. For each step, compare
 * alternates tool and floor rounds on one ClientThread and times each from the send call until the
 * last byte of every frame was read. Each round's bytes are then unscrambled and checked, and the
 * receivers must be empty before the next round. Last, it samples the process's idle CPU use with
 * 100 sessions open and prints a table.
 */
#include "ClientThread.h"
#include "FrameReceiver.h"
#include "KeyedClient.h"
#include "Loopback.h"
#include "Stats.h"

#include "network/Network.h"
#include "network/RunFlag.h"
#include "network/Service.h"
#include "network/SessionAcceptHandler.h"
#include "network/SessionManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Steps are cumulative: run only tops the client list up to each size, and the last size also sets
// how many floor pairs are made.
constexpr std::array<std::size_t, 3> fanouts{1, 10, 100};
constexpr std::size_t idleSessions = 100;
// Warm-up rounds go through the full send, receive and check, but their times are dropped.
constexpr int warmupRounds = 100;
constexpr int fanoutRounds = 2000;
constexpr int largeRounds = 1000;
// Every round starts from sleeping threads, as an operator's command does; the pause is the same for
// the tool and its floor.
constexpr auto settle = std::chrono::microseconds(200);
// Lets the freshly connected sessions quiet down before idle CPU use is sampled.
constexpr auto idleSettle = std::chrono::milliseconds(500);
constexpr auto idleSpan = std::chrono::seconds(3);

constexpr std::uint8_t skillCommand = 1;
constexpr std::uint8_t chatCommand = 6;
// The same fill byte builds both the text handed to Service::chat and the expected frame body, so
// the two can be compared byte for byte.
constexpr char chatFill = 'q';
constexpr std::size_t smallFrameBytes = 4;
// Three header bytes (command and a 16-bit length), a 2-byte text length, then maxChatBytes bytes
// of text.
constexpr std::size_t largeFrameBytes = 5 + Service::maxChatBytes;

std::atomic<bool> running{true};

// One side of a comparison: what starts a round, who receives it, and the check of what arrived.
struct Method {
    // Both send and check get the round index, which is negative during warm-up.
    std::function<void(int)> send;
    // Held by reference, so the receiver must outlive the Method and every compare that uses it.
    FrameReceiver& receiver;
    std::function<void(int)> check;
};

struct Comparison {
    Summary tool;
    Summary floor;
};

// For example, 2 s and 500000 µs give 2.5.
double secondsOf(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs the tool and its floor in alternation, so that both meet the same state of the machine.
Comparison compare(Method& tool, Method& floor, int rounds) {
    // One client thread per comparison; it is joined when compare returns, so it is not running
    // during the idle sample.
    ClientThread client;
    std::vector<double> toolTimes;
    std::vector<double> floorTimes;
    for (int r = -warmupRounds; r < rounds; ++r) {
        // With warmupRounds even, r = -100 starts with the floor and r = -99 with the tool, so the
        // recorded rounds split evenly between the two orders.
        const bool toolFirst = r % 2 != 0;
        for (Method* m : {toolFirst ? &tool : &floor, toolFirst ? &floor : &tool}) {
            client.arm(m->receiver);
            // Gives the client thread time to fall asleep in epoll_wait before the round begins.
            std::this_thread::sleep_for(settle);
            const auto start = Clock::now();
            m->send(r);
            // The end time is taken on the client thread right after the last read, and the start
            // is taken before the send, so the cost of sending counts.
            const std::chrono::duration<double, std::micro> took = client.awaitRound() - start;
            // Runs in warm-up too: unscramble must see every byte a client ever receives to keep
            // its key position in step, and skipping a round would misdecode every later frame.
            m->check(r);
            // Stray bytes left here would otherwise be read as the start of the next round's
            // frame.
            if (!m->receiver.drained())
                throw std::runtime_error("bytes beyond the frame arrived");
            if (r >= 0)
                (m == &tool ? toolTimes : floorTimes).push_back(took.count());
        }
    }
    return {summarize(std::move(toolTimes)), summarize(std::move(floorTimes))};
}

void expectFrame(std::span<const std::uint8_t> got, std::span<const std::uint8_t> want) {
    if (!std::equal(got.begin(), got.end(), want.begin(), want.end()))
        throw std::runtime_error("a client received a different frame");
}

// Command, a 16-bit big-endian length of 1, and the round's low byte; r = -100 gives 156 and r =
// 300 gives 44.
std::array<std::uint8_t, smallFrameBytes> skillFrame(int round) {
    return {skillCommand, 0, 1, static_cast<std::uint8_t>(round)};
}

std::vector<std::uint8_t> largeChatFrame() {
    std::vector<std::uint8_t> frame(largeFrameBytes, static_cast<std::uint8_t>(chatFill));
    // The payload is the 2-byte text length plus the text; frame[1..2] hold it big-endian and
    // frame[3..4] hold the text length.
    const std::size_t payload = 2 + Service::maxChatBytes;
    frame[0] = chatCommand;
    frame[1] = static_cast<std::uint8_t>(payload >> 8);
    frame[2] = static_cast<std::uint8_t>(payload);
    frame[3] = static_cast<std::uint8_t>(Service::maxChatBytes >> 8);
    frame[4] = static_cast<std::uint8_t>(Service::maxChatBytes);
    return frame;
}

// freePort closes its probe socket, so the listener binds the port again afterwards.
std::uint16_t startListener() {
    RunFlag::bind(running);
    const std::uint16_t port = loopback::freePort();
    Network::gI().init().setAcceptHandler(SessionAcceptHandler::makeToolHandler());
    Network::gI().start(port);
    return port;
}

std::size_t sessionCount() {
    auto& manager = SessionManager::gI();
    // The session list is read only under its own sessionsLock.
    std::lock_guard guard(manager.sessionsLock);
    return manager.sessions.size();
}

// Only the missing clients are connected; earlier ones keep their sockets and key positions.
void connectUpTo(std::vector<KeyedClient>& clients, std::size_t n, std::uint16_t port) {
    while (clients.size() < n)
        clients.push_back(KeyedClient::connect(port));
    // A client holds its key slightly before its session joins the broadcast list.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // The count must equal n exactly; a session list larger than n also waits until the deadline
    // throws.
    while (sessionCount() != n) {
        if (Clock::now() > deadline)
            throw std::runtime_error("sessions did not join the list");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Takes the first n clients; n must not exceed the list's size.
std::vector<int> clientFds(const std::vector<KeyedClient>& clients, std::size_t n) {
    std::vector<int> fds;
    for (std::size_t i = 0; i < n; ++i)
        fds.push_back(clients[i].fd());
    return fds;
}

std::vector<int> receivingFds(const std::vector<loopback::Pair>& pairs, std::size_t n) {
    std::vector<int> fds;
    for (std::size_t i = 0; i < n; ++i)
        fds.push_back(pairs[i].receiving);
    return fds;
}

Comparison fanout(std::vector<KeyedClient>& clients, const std::vector<loopback::Pair>& pairs,
                  std::size_t n) {
    // The tool side reads the keyed clients' sockets and the floor side reads the pairs' receiving
    // ends, both expecting 4-byte frames.
    FrameReceiver toolSide(clientFds(clients, n), smallFrameBytes);
    FrameReceiver floorSide(receivingFds(pairs, n), smallFrameBytes);
    Method tool{[](int r) { Service::gI().useSkill(r); }, toolSide,
                [&](int r) {
                    for (std::size_t i = 0; i < n; ++i) {
                        // Unscrambles in place before the comparison, so the buffer holds clear
                        // text afterwards.
                        clients[i].unscramble(toolSide.frame(i));
                        expectFrame(toolSide.frame(i), skillFrame(r));
                    }
                }};
    Method floor{[&](int r) {
                     const auto frame = skillFrame(r);
                     // The floor is one sendAll per socket, in socket order.
                     for (std::size_t i = 0; i < n; ++i)
                         loopback::sendAll(pairs[i].sending, frame);
                 },
                 floorSide,
                 [&](int r) {
                     for (std::size_t i = 0; i < n; ++i)
                         expectFrame(floorSide.frame(i), skillFrame(r));
                 }};
    return compare(tool, floor, fanoutRounds);
}

// Called only at the one-client step, on the first client and the first pair.
Comparison largeFrame(KeyedClient& client, const loopback::Pair& pair) {
    const std::string text(Service::maxChatBytes, chatFill);
    const std::vector<std::uint8_t> frame = largeChatFrame();
    FrameReceiver toolSide({client.fd()}, largeFrameBytes);
    FrameReceiver floorSide({pair.receiving}, largeFrameBytes);
    Method tool{[&](int) { Service::gI().chat(text); }, toolSide,
                [&](int) {
                    client.unscramble(toolSide.frame(0));
                    expectFrame(toolSide.frame(0), frame);
                }};
    Method floor{[&](int) { loopback::sendAll(pair.sending, frame); }, floorSide,
                 [&](int) { expectFrame(floorSide.frame(0), frame); }};
    return compare(tool, floor, largeRounds);
}

struct IdleCost {
    double cores = 0;
    double switchesPerSecond = 0;
};

// Process CPU time over a span of wall time in which only the link's own threads may run.
IdleCost idleCost() {
    // Waits idleSettle first so that connection work does not count as idle cost.
    std::this_thread::sleep_for(idleSettle);
    rusage before{};
    rusage after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();
    std::this_thread::sleep_for(idleSpan);
    ::getrusage(RUSAGE_SELF, &after);
    const std::chrono::duration<double> wall = Clock::now() - start;
    // User plus system time of every thread in the process; for example, 0.03 s of CPU over 3 s of
    // wall time gives 0.01 cores.
    const double cpu = secondsOf(after.ru_utime) + secondsOf(after.ru_stime) - secondsOf(before.ru_utime) -
                       secondsOf(before.ru_stime);
    // Voluntary and involuntary context switches together.
    const auto switches = (after.ru_nvcsw + after.ru_nivcsw) - (before.ru_nvcsw + before.ru_nivcsw);
    return {cpu / wall.count(), static_cast<double>(switches) / wall.count()};
}

void printRow(const std::string& label, const Comparison& c) {
    // The last two columns are tool over floor; for example, medians of 30 and 20 µs print 1.50.
    std::printf("%-40s %9.1f %9.1f   %9.1f %9.1f   %7.2f %7.2f\n", label.c_str(), c.tool.median, c.tool.p99,
                c.floor.median, c.floor.p99, c.tool.median / c.floor.median, c.tool.p99 / c.floor.p99);
}

void run() {
    const std::uint16_t port = startListener();
    std::vector<loopback::Pair> pairs;
    // All pairs are made once up front; each step uses the first n of them.
    for (std::size_t i = 0; i < fanouts.back(); ++i)
        pairs.push_back(loopback::makePair());

    std::vector<KeyedClient> clients;
    std::vector<Comparison> fanoutResults;
    // Holds zeros until the one-client step fills it.
    Comparison large;
    for (std::size_t n : fanouts) {
        connectUpTo(clients, n, port);
        fanoutResults.push_back(fanout(clients, pairs, n));
        if (n == 1)
            large = largeFrame(clients[0], pairs[0]);
    }
    // idleSessions equals the last fanout step, so this adds no clients but checks the session
    // count again.
    connectUpTo(clients, idleSessions, port);
    const IdleCost idle = idleCost();

    // QM_BUILD_TYPE must expand to a string for the %s.
    std::printf(
        "\nbroadcast over 127.0.0.1 (%s build, %u CPUs): microseconds from the call until the last client\n"
        "holds the whole frame; floor = one plain send of the same bytes per socket (TCP_NODELAY), received\n"
        "the same way by one client thread that waits in epoll\n\n",
        QM_BUILD_TYPE, std::thread::hardware_concurrency());
    std::printf("%-40s %19s   %19s   %15s\n", "", "tool", "floor", "tool / floor");
    std::printf("%-40s %9s %9s   %9s %9s   %7s %7s\n", "case", "median", "p99", "median", "p99", "median",
                "p99");
    for (std::size_t i = 0; i < fanouts.size(); ++i)
        printRow("useSkill to " + std::to_string(fanouts[i]) + " clients, " + std::to_string(fanoutRounds) +
                     " rounds",
                 fanoutResults[i]);
    printRow("chat " + std::to_string(largeFrameBytes) + " B to 1 client, " + std::to_string(largeRounds) +
                 " rounds",
             large);
    std::printf("\nidle cost of %zu keyed sessions over %.0f s: %.4f cores, %.0f context switches/s\n",
                idleSessions, std::chrono::duration<double>(idleSpan).count(), idle.cores,
                idle.switchesPerSecond);

    const Comparison& widest = fanoutResults.back();
    // Machine-readable line: p99 ratio at the widest fan-out, idle cores, and the median ratio of
    // the large frame.
    std::printf("\ntargets: fanout100_p99_ratio=%.2f idle100_cores=%.4f large_ratio=%.2f\n",
                widest.tool.p99 / widest.floor.p99, idle.cores, large.tool.median / large.floor.median);
}

} // namespace

int main() {
    try {
        run();
    } catch (const std::exception& error) {
        // Any failure reports its message on stderr and ends with exit status 1.
        std::fprintf(stderr, "broadcast_bench: %s\n", error.what());
        // _Exit does not flush stdio buffers, so stdout is flushed by hand first.
        std::fflush(stdout);
        std::_Exit(1);
    }
    // The listener's accept thread and the session threads never end; there is nothing left to wait for.
    std::fflush(stdout);
    std::_Exit(0);
}
