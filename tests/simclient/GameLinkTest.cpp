/*
 * Tests GameLink against ToolSide, a tool played by the test: the key request sent in clear, key
 * messages and their refusal, frames unscrambled by XOR with the key under one index that runs on
 * across frames, sending under an index of its own, ends of the stream, and failed connects. A
 * frame is a command byte, a two-byte big-endian length and the payload. After a key request the
 * link awaits the key, and only then are frames read and sent scrambled. K is the key that
 * keyMessage carries.
 */
#include "Printing.h"
#include "ToolSide.h"

#include "sim-client/GameLink.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>

using simclient::Frame;
using simclient::GameLink;

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

// A client connected to an in-test tool. A client read that the tool never answers fails after the
// tool's patience instead of hanging the test.
class LinkedClient : public ::testing::Test {
protected:
    // tool is declared before link, so its port exists when link connects here, and the accept
    // then has a connection waiting. The receive timeout makes any read the tool never answers
    // fail.
    LinkedClient() : link("127.0.0.1", tool.port()) {
        tool.accept();
        // patience.count() goes into the seconds field of the timeval.
        timeval limit{ToolSide::patience.count(), 0};
        ::setsockopt(link.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }

    // The exchange up to the key, with whatever the tool sends right behind the key message.
    void takeKey(const Bytes& behindKeyMessage = {}) {
        link.requestKey();
        ASSERT_EQ(tool.receive(3), (Bytes{0xE5, 0x00, 0x00}));
        // Bytes behind the key message arrive together with it, so awaitKey must leave them for
        // readFrame.
        tool.send(keyMessage + behindKeyMessage);
        ASSERT_EQ(link.awaitKey(), Bytes(K.begin(), K.end()));
    }

    ToolSide tool;
    GameLink link;
};

TEST_F(LinkedClient, KeyRequestGoesOutInClearWithOrWithoutPayload) {
    link.requestKey();
    link.requestKey(Bytes{0x01, 0x02});
    // Both requests go out unscrambled: E5 with length 0, then E5 with length 2 and its payload 01
    // 02.
    EXPECT_EQ(tool.receive(8), (Bytes{0xE5, 0x00, 0x00, 0xE5, 0x00, 0x02, 0x01, 0x02}));
}

struct KeyMessageCase : NamedCase {
    Bytes wire;
    Bytes key; // empty: the message must be refused
};

class KeyMessages : public LinkedClient, public ::testing::WithParamInterface<KeyMessageCase> {};

TEST_P(KeyMessages, YieldKeyOrAreRefused) {
    const KeyMessageCase& c = GetParam();
    // Closing right after sending makes a short or missing message end at the stream's end instead
    // of waiting.
    tool.send(c.wire);
    tool.closeConnection();
    if (c.key.empty()) {
        EXPECT_THROW(link.awaitKey(), std::runtime_error);
    } else {
        EXPECT_EQ(link.awaitKey(), c.key);
    }
}

// A key message is E5, a length, a count byte and the key bytes: one_byte_key has length 2, count
// 1 and key AB. It is refused when the command differs, the count is zero, the payload is missing,
// the count disagrees with the length, or the stream ends early.
INSTANTIATE_TEST_SUITE_P(
    GameLink, KeyMessages,
    ::testing::Values(
        KeyMessageCase{"eight_byte_key", keyMessage, Bytes(K.begin(), K.end())},
        KeyMessageCase{"one_byte_key", {0xE5, 0x00, 0x02, 0x01, 0xAB}, {0xAB}},
        KeyMessageCase{"three_byte_key", {0xE5, 0x00, 0x04, 0x03, 0x10, 0x30, 0xFF}, {0x10, 0x20, 0xDF}},
        KeyMessageCase{"other_command", {0xE6, 0x00, 0x02, 0x01, 0xAB}, {}},
        KeyMessageCase{"zero_length_key", {0xE5, 0x00, 0x01, 0x00}, {}},
        KeyMessageCase{"no_payload", {0xE5, 0x00, 0x00}, {}},
        KeyMessageCase{"fewer_key_bytes_than_announced", {0xE5, 0x00, 0x03, 0x08, 0x51, 0x3C}, {}},
        KeyMessageCase{"more_key_bytes_than_announced", {0xE5, 0x00, 0x03, 0x01, 0x51, 0x3C}, {}},
        KeyMessageCase{"cut_short", {0xE5, 0x00, 0x09, 0x08, 0x51}, {}}, KeyMessageCase{"nothing", {}, {}}),
    byCaseName);

// what labels each case in failure messages.
struct ReceivedCase {
    const char* what;
    Bytes wire;
    Frame frame;
};

// Each scrambled byte is XORed with K at an index that counts scrambled bytes modulo 8 and carries
// on into the next frame. Skill 3 uses K[0] to K[3]. Delete data (command 4) scrambles only its
// command byte, with K[4], and keeps a clear zero length. The chat then starts at K[5] and wraps
// to K[0] after K[7]. An empty payload of another command still has its length scrambled. 0x9C
// read as a signed byte is -100.
TEST_F(LinkedClient, UnscramblesFramesWithOneIndexRunningAcrossFrames) {
    const std::vector<ReceivedCase> cases = {
        {"skill 3", {0x01 ^ K[0], 0x00 ^ K[1], 0x01 ^ K[2], 0x03 ^ K[3]}, {1, {0x03}}},
        {"delete data: one key byte, clear zero length", {0x04 ^ K[4], 0x00, 0x00}, {4, {}}},
        {"chat abc, wrapping after key byte 7",
         {0x06 ^ K[5], 0x00 ^ K[6], 0x05 ^ K[7], 0x00 ^ K[0], 0x03 ^ K[1], 0x61 ^ K[2], 0x62 ^ K[3],
          0x63 ^ K[4]},
         {6, {0x00, 0x03, 0x61, 0x62, 0x63}}},
        {"empty payload of another command: scrambled length",
         {0x07 ^ K[5], 0x00 ^ K[6], 0x00 ^ K[7]},
         {7, {}}},
        {"item -1",
         {0x05 ^ K[0], 0x00 ^ K[1], 0x04 ^ K[2], 0xFF ^ K[3], 0xFF ^ K[4], 0xFF ^ K[5], 0xFF ^ K[6]},
         {5, {0xFF, 0xFF, 0xFF, 0xFF}}},
        {"delete data again", {0x04 ^ K[7], 0x00, 0x00}, {4, {}}},
        {"negative command", {0x9C ^ K[0], 0x00 ^ K[1], 0x01 ^ K[2], 0x2D ^ K[3]}, {-100, {0x2D}}},
    };
    Bytes wire;
    for (const ReceivedCase& c : cases) {
        wire = wire + c.wire;
    }
    // Every frame follows the key message in the same send.
    takeKey(wire);
    for (const ReceivedCase& c : cases) {
        EXPECT_EQ(link.readFrame(), c.frame) << c.what;
    }
    tool.closeConnection();
    // A close between frames gives nullopt, not an error.
    EXPECT_EQ(link.readFrame(), std::nullopt);
}

// The received frame used K[0] to K[3], yet sending starts again at K[0]. Frame 5 uses K[0] to
// K[2], delete data here has all three bytes scrambled with K[3] to K[5], frame 7 wraps from K[6]
// to K[2], and -27 goes out as the signed byte E5 with K[3] to K[5], 14 bytes in all.
TEST_F(LinkedClient, SendsWithItsOwnIndexFromKeyByteZero) {
    takeKey({0x03 ^ K[0], 0x00 ^ K[1], 0x01 ^ K[2], 0x2D ^ K[3]});
    ASSERT_EQ(link.readFrame(), (Frame{3, {0x2D}}));

    link.sendFrame(5);
    link.sendFrame(4);
    link.sendFrame(7, Bytes{0x01, 0x02});
    link.sendFrame(-27);
    EXPECT_EQ(tool.receive(14), (Bytes{0x05 ^ K[0], 0x00 ^ K[1], 0x00 ^ K[2],                           //
                                       0x04 ^ K[3], 0x00 ^ K[4], 0x00 ^ K[5],                           //
                                       0x07 ^ K[6], 0x00 ^ K[7], 0x02 ^ K[0], 0x01 ^ K[1], 0x02 ^ K[2], //
                                       0xE5 ^ K[3], 0x00 ^ K[4], 0x00 ^ K[5]}));

    // Sending did not move the receiving index, which went on at key byte 4.
    tool.send({0x02 ^ K[4], 0x00 ^ K[5], 0x01 ^ K[6], 0x07 ^ K[7]});
    EXPECT_EQ(link.readFrame(), (Frame{2, {0x07}}));
}

TEST_F(LinkedClient, ReadsLargestPayloadWhole) {
    takeKey();
    // 0xFFFF is the largest length two bytes can carry.
    Bytes plain(0xFFFF);
    Bytes wire{0x03 ^ K[0], 0xFF ^ K[1], 0xFF ^ K[2]};
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        // Payload byte i follows the three header bytes, so it uses key index (3 + i) mod 8.
        wire.push_back(static_cast<std::uint8_t>(plain[i] ^ K[(3 + i) % 8]));
    }
    // 3 + 65535 bytes used the index up to key byte 1, so the next frame starts at key byte 2.
    wire = wire + Bytes{0x01 ^ K[2], 0x00 ^ K[3], 0x01 ^ K[4], 0x09 ^ K[5]};
    // Sent from another thread, because this much data may not fit the socket buffers, and a send
    // on this thread could block before readFrame drains it.
    auto sent = std::async(std::launch::async, [&] { tool.send(wire); });

    EXPECT_EQ(link.readFrame(), (Frame{3, plain}));
    EXPECT_EQ(link.readFrame(), (Frame{1, {0x09}}));
    sent.get();
}

TEST_F(LinkedClient, RefusesDeleteDataWithoutClearZeroLength) {
    // Delete data whose length bytes are scrambled instead of a clear zero length must be refused.
    takeKey({0x04 ^ K[0], 0x00 ^ K[1], 0x00 ^ K[2]});
    EXPECT_THROW(link.readFrame(), std::runtime_error);
}

struct StreamEndCase : NamedCase {
    Bytes wire;
    bool complete; // the frame is whole and the end comes before the next one
};

class StreamEnds : public LinkedClient, public ::testing::WithParamInterface<StreamEndCase> {};

TEST_P(StreamEnds, AreCleanOnlyBetweenFrames) {
    // The whole frame is command 1, length 1, payload 03; each shorter wire stops partway through
    // it.
    takeKey(GetParam().wire);
    tool.closeConnection();
    if (GetParam().complete) {
        EXPECT_EQ(link.readFrame(), (Frame{1, {0x03}}));
        EXPECT_EQ(link.readFrame(), std::nullopt);
    } else {
        EXPECT_THROW(link.readFrame(), std::runtime_error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameLink, StreamEnds,
    ::testing::Values(
        StreamEndCase{"after_whole_frame", {0x01 ^ K[0], 0x00 ^ K[1], 0x01 ^ K[2], 0x03 ^ K[3]}, true},
        StreamEndCase{"after_command", {0x01 ^ K[0]}, false},
        StreamEndCase{"inside_length", {0x01 ^ K[0], 0x00 ^ K[1]}, false},
        StreamEndCase{"before_payload", {0x01 ^ K[0], 0x00 ^ K[1], 0x02 ^ K[2]}, false},
        StreamEndCase{"inside_payload", {0x01 ^ K[0], 0x00 ^ K[1], 0x02 ^ K[2], 0x03 ^ K[3]}, false},
        StreamEndCase{"inside_delete_data_length", {0x04 ^ K[0], 0x00}, false}),
    byCaseName);

// The loop runs until the tool's patience is spent, so the test passes only if some send throws in
// that time. A SIGPIPE would end the test program instead of throwing.
TEST_F(LinkedClient, SendingToClosedToolThrowsRatherThanRaisingSigpipe) {
    takeKey();
    tool.closeConnection();
    // The first send may still be taken by the kernel; a later one meets the reset.
    const auto sendUntilRefused = [this] {
        const auto deadline = std::chrono::steady_clock::now() + ToolSide::patience;
        while (std::chrono::steady_clock::now() < deadline) {
            link.sendFrame(1, Bytes{0x03});
        }
    };
    EXPECT_THROW(sendUntilRefused(), std::runtime_error);
}

// Nothing accepts on the refusing port. The plain constructor must throw, connectRetrying must
// give up within 120 ms, and a callback returning true must end the retrying without waiting out
// the hour.
TEST(GameLinkConnect, FailsWhenNothingListens) {
    const testsupport::RefusingPort refusing;
    const std::uint16_t port = refusing.port();

    EXPECT_THROW(GameLink("127.0.0.1", port), std::runtime_error);
    EXPECT_THROW(GameLink::connectRetrying("127.0.0.1", port, std::chrono::milliseconds(120)),
                 std::runtime_error);
    EXPECT_THROW(GameLink::connectRetrying("127.0.0.1", port, std::chrono::hours(1), [] { return true; }),
                 std::runtime_error);
}

} // namespace
