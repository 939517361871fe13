/*
 * Checks MessageSendCollect's frame codec and KeyHandler's key message byte by byte over a Unix
 * socket pair. The fixture writes through one end and reads the raw wire at the other, or writes
 * raw frames there for readMessage to decode. A frame is a command byte, a two-byte big-endian
 * length, then the payload. Once the key is sent, each written byte is XORed with the next key
 * byte, on an index that runs on across frames, and frames from the client are unscrambled on an
 * index of their own. CodecSession holds the key and the key-sent flag that KeyHandler and the
 * codec work with.
 */
#include "LinkSupport.h"
#include "network/ISession.h"
#include "network/KeyHandler.h"
#include "network/Message.h"
#include "network/MessageSendCollect.h"
#include "network/Socket.h"
#include "network/StreamReader.h"
#include "network/StreamWriter.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

// Stands in for a session: owns the key and the key-sent flag and writes through the codec at once.
class CodecSession : public ISession {
public:
    // Only the codec path does anything: these calls return at once, so nothing is queued,
    // collected or sent on a thread.
    ISession& setSendCollect(std::shared_ptr<IMessageSendCollect>) override { return *this; }
    ISession& setMessageHandler(std::shared_ptr<IMessageHandler>) override { return *this; }
    ISession& setKeyHandler(std::shared_ptr<IKeySessionHandler>) override { return *this; }
    ISession& startCollect() override { return *this; }
    bool isConnected() const override { return true; }
    void sendMessage(std::shared_ptr<const Message>) override {}
    // Writes at once through the codec onto the fixture's writer; SetUp must set both pointers
    // before anything is sent.
    void doSendMessage(std::shared_ptr<const Message> message) override {
        codec->doSendMessage(*this, *output, *message);
    }
    void disconnect() override {}
    void dispose() override {}
    void sendKey() override {}
    const ByteArray& getKey() const override { return key; }
    bool sentKey() const override { return keySent; }
    void setSentKey(bool sent) override { keySent = sent; }

    // Eight bytes, so the key message is 3 + 1 + 8 = 12 bytes and k(8) wraps to k(0).
    ByteArray key = asBytes("Kw7pZr2x");
    // Starts false, so frames go in clear until the key message has been sent.
    bool keySent = false;
    MessageSendCollect* codec = nullptr;
    StreamWriter* output = nullptr;
};

class Codec : public ::testing::Test {
protected:
    void SetUp() override {
        int pair[2];
        // pair[0] becomes the Socket that the reader and writer share; pair[1] stays raw, so the
        // test sees and writes exact wire bytes.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        peer = pair[1];
        auto local = std::make_shared<Socket>(pair[0]);
        output = std::make_unique<StreamWriter>(local);
        input = std::make_unique<StreamReader>(local);
        codec = MessageSendCollect();
        session.codec = &codec;
        session.output = output.get();
    }
    void TearDown() override {
        // Tests that close the peer themselves set it to -1, so it is not closed twice.
        if (peer >= 0) {
            ::close(peer);
        }
        peer = -1;
    }

    void keyExchange() {
        KeyHandler().sendKey(session);
        ASSERT_TRUE(session.keySent);
        // Consumes the whole key message (header, length byte, key), so later reads start at the
        // first scrambled frame.
        readExactly(peer, 3 + 1 + session.key.size());
    }
    void send(const Message& message) { codec.doSendMessage(session, *output, message); }
    std::vector<std::uint8_t> received(std::size_t n) { return readExactly(peer, n); }
    // Scrambles frames the way a game client does, with its own index that runs on across calls.
    std::vector<std::uint8_t> clientScrambled(std::vector<std::uint8_t> plain) {
        for (auto& b : plain) {
            b ^= static_cast<std::uint8_t>(session.key[clientIndex]);
            clientIndex = (clientIndex + 1) % session.key.size();
        }
        return plain;
    }
    // The key byte at the index taken modulo the key length: with the 8-byte key, k(9) is k(1).
    std::uint8_t k(std::size_t i) const {
        return static_cast<std::uint8_t>(session.key[i % session.key.size()]);
    }

    int peer = -1;
    std::size_t clientIndex = 0;
    CodecSession session;
    MessageSendCollect codec;
    std::unique_ptr<StreamWriter> output;
    std::unique_ptr<StreamReader> input;
};

TEST_F(Codec, KeyMessageIsTwelveBytesInClearThenScramblingStarts) {
    KeyHandler().sendKey(session);
    const auto key = session.key;
    // Command 0xE5, length 9 (the key-length byte plus eight key bytes), the key length, then the
    // first key byte plain and each later one XORed with the byte before it.
    std::vector<std::uint8_t> expected = {0xE5, 0x00, 0x09, 0x08, static_cast<std::uint8_t>(key[0])};
    for (std::size_t i = 1; i < key.size(); ++i) {
        expected.push_back(static_cast<std::uint8_t>(key[i] ^ key[i - 1]));
    }
    EXPECT_EQ(received(12), expected);
    EXPECT_TRUE(session.keySent);

    Message skill(1);
    skill.writer->writeByte(3);
    // The first frame after the key uses key bytes 0..3 for command 1, length 00 01 and payload 3;
    // the zero high length byte shows up on the wire as the key byte itself.
    send(skill);
    EXPECT_EQ(received(4), (std::vector<std::uint8_t>{std::uint8_t(0x01 ^ k(0)), k(1),
                                                      std::uint8_t(0x01 ^ k(2)), std::uint8_t(0x03 ^ k(3))}));
}

TEST_F(Codec, WriteIndexRunsOnAcrossFramesAndSkipsThePlainZeroLength) {
    keyExchange();
    Message skill(1);
    skill.writer->writeByte(3);
    send(skill);      // key bytes 0..3
    send(Message(4)); // command on key byte 4; its length goes plain
    Message item(5);
    item.writer->writeInt(-1);
    send(item); // key bytes 5,6,7,0,1,2,3

    // Four bytes of the skill frame, three of the empty frame, and seven of the item frame with
    // its four-byte int.
    const auto wire = received(4 + 3 + 7);
    // The empty frame spent only k(4), on its command, so the item frame starts at k(5), and
    // k(8)..k(11) wrap to key bytes 0..3.
    const std::vector<std::uint8_t> expected = {std::uint8_t(0x01 ^ k(0)),
                                                k(1),
                                                std::uint8_t(0x01 ^ k(2)),
                                                std::uint8_t(0x03 ^ k(3)),
                                                std::uint8_t(0x04 ^ k(4)),
                                                0x00,
                                                0x00,
                                                std::uint8_t(0x05 ^ k(5)),
                                                k(6),
                                                std::uint8_t(0x04 ^ k(7)),
                                                std::uint8_t(0xFF ^ k(8)),
                                                std::uint8_t(0xFF ^ k(9)),
                                                std::uint8_t(0xFF ^ k(10)),
                                                std::uint8_t(0xFF ^ k(11))};
    EXPECT_EQ(wire, expected);
}

TEST_F(Codec, PayloadLessFrameInClearBeforeTheKey) {
    // Before the key, nothing is scrambled, and an empty payload gives only the command and a zero
    // length.
    send(Message(4));
    EXPECT_EQ(received(3), (std::vector<std::uint8_t>{0x04, 0x00, 0x00}));
}

TEST_F(Codec, PayloadTooLongForAFrameIsDroppedWhole) {
    keyExchange();
    Message tooLong(6);
    tooLong.writer->writeUTF(std::string(65534, 'x')); // 65536 bytes with the count
    CapturedStdout out;
    send(tooLong);
    // The dropped frame is reported on a single console line.
    EXPECT_EQ(out.lines().size(), 1u);

    // Nothing of it reached the client and the next frame starts clean, on the next key byte.
    Message skill(1);
    skill.writer->writeByte(3);
    send(skill);
    pollfd ready{peer, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 1000), 1);
    std::uint8_t first = 0;
    ASSERT_EQ(::recv(peer, &first, 1, 0), 1);
    // k(0) shows that the dropped frame used up no key byte.
    EXPECT_EQ(first ^ k(0), 0x01) << "the first byte on the wire is the next frame's command";
}

TEST_F(Codec, SharedMessageIsNotChangedByScrambling) {
    keyExchange();
    Message chat(6);
    chat.writer->writeUTF("abc");
    send(chat);
    // The message still holds its plain payload, the count 00 03 and then the text, so the bytes
    // were scrambled apart from the message's own.
    EXPECT_EQ(chat.writer->getData(), bytes({0, 3, 'a', 'b', 'c'}));
}

TEST_F(Codec, ReadsScrambledFramesWithItsOwnIndex) {
    keyExchange();
    Message skill(1);
    skill.writer->writeByte(3);
    send(skill); // moves the write index only

    // The client side scrambles from key byte 0 although the write side is at 4, and it scrambles
    // the zero length of the second frame too; the reads must follow the client's index.
    writeAll(peer, clientScrambled({0x05, 0x00, 0x02, 0xAA, 0xBB}));
    writeAll(peer, clientScrambled({0x07, 0x00, 0x00}));
    writeAll(peer, clientScrambled({0x7F, 0x00, 0x03, 0x01, 0x02, 0x03}));

    const Message first = codec.readMessage(session, *input);
    EXPECT_EQ(first.command, 5);
    EXPECT_EQ(first.reader->buffer, bytes({0xAA, 0xBB}));
    const Message empty = codec.readMessage(session, *input);
    EXPECT_EQ(empty.command, 7);
    // An empty payload still gives a reader, holding an empty buffer.
    ASSERT_TRUE(empty.reader);
    EXPECT_TRUE(empty.reader->buffer.empty());
    const Message third = codec.readMessage(session, *input);
    EXPECT_EQ(third.command, 127);
    EXPECT_EQ(third.reader->buffer, bytes({1, 2, 3}));
}

TEST_F(Codec, ReadsTheLargestFrameWhole) {
    // Length FFFF, the most a frame can carry; no key was sent, so the frame goes in clear.
    std::vector<std::uint8_t> frame = {0x06, 0xFF, 0xFF};
    for (int i = 0; i < 65535; ++i) {
        frame.push_back(static_cast<std::uint8_t>(i * 7));
    }
    // Written from another thread, so the write need not fit in the socket's buffer before
    // readMessage starts draining it.
    std::thread writer([&] { writeAll(peer, frame); });
    const Message message = codec.readMessage(session, *input);
    writer.join();
    ASSERT_EQ(message.reader->buffer.size(), 65535u);
    // The last byte: 65534 * 7 = 458738, whose low byte is 242.
    EXPECT_EQ(static_cast<std::uint8_t>(message.reader->buffer[65534]), static_cast<std::uint8_t>(65534 * 7));
}

TEST_F(Codec, StreamEndingInsideAPayloadGivesWhatArrivedThenFails) {
    // The header announces five payload bytes, but only two follow before the write side shuts.
    writeAll(peer, {0x03, 0x00, 0x05, 0x11, 0x22});
    ::shutdown(peer, SHUT_WR);
    // readMessage hands back the two bytes that arrived; the next read then finds the stream over.
    const Message partial = codec.readMessage(session, *input);
    EXPECT_EQ(partial.command, 3);
    EXPECT_EQ(partial.reader->buffer, bytes({0x11, 0x22}));
    EXPECT_THROW(codec.readMessage(session, *input), EndOfStreamError);
}

TEST_F(Codec, StreamEndingInsideTheHeaderFails) {
    // Only two of the three header bytes.
    writeAll(peer, {0x03, 0x00});
    ::shutdown(peer, SHUT_WR);
    EXPECT_THROW(codec.readMessage(session, *input), EndOfStreamError);
}

TEST_F(Codec, WritingToAGoneConnectionPrintsOncePerFrameAndNeverThrows) {
    keyExchange();
    ::close(peer);
    // Closed here, so TearDown must not close it again.
    peer = -1;
    CapturedStdout out;
    Message skill(1);
    skill.writer->writeByte(3);
    EXPECT_NO_THROW(send(skill));
    EXPECT_NO_THROW(send(Message(4)));
    const auto lines = out.lines();
    // Two frames give two lines: each failed write is printed, not thrown.
    ASSERT_EQ(lines.size(), 2u) << out.text();
    for (const auto& line : lines) {
        EXPECT_NE(line.find("system_error"), std::string::npos) << line;
    }
}

TEST_F(Codec, KeyOutsideOneTo127BytesSendsNothingAndLeavesTheFlagClear) {
    for (std::size_t length : {std::size_t{0}, std::size_t{128}}) {
        // Lengths 0 and 128 lie just outside the accepted 1..127.
        session.key.assign(length, 'k');
        CapturedStdout out;
        KeyHandler().sendKey(session);
        EXPECT_FALSE(session.keySent) << length;
        EXPECT_EQ(out.lines().size(), 1u) << length;
        pollfd pending{peer, POLLIN, 0};
        // A timeout of zero checks that no byte is waiting now, without waiting for one.
        EXPECT_EQ(::poll(&pending, 1, 0), 0) << "nothing may reach the client; key length " << length;
    }
}

// Fresh fixture per key length: the peer of each case is its own.
class CodecKeyLength : public Codec, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CodecKeyLength, WrapsAtTheKeysLength) {
    const std::size_t length = GetParam();
    session.key.clear();
    for (std::size_t i = 0; i < length; ++i) {
        // Printable key bytes from 0x21 on, repeating every 90.
        session.key.push_back(static_cast<sbyte>(0x21 + i % 90));
    }
    KeyHandler().sendKey(session);
    const auto keyFrame = received(3 + 1 + length);
    // The byte after the three-byte header carries the key length.
    ASSERT_EQ(keyFrame[3], length);

    // A short payload, and one long enough to go through many turns of the key with a tail.
    for (std::size_t textBytes : {length + 5, 3000 + length}) {
        std::string text;
        for (std::size_t i = 0; i < textBytes; ++i) {
            text.push_back(static_cast<char>('a' + i % 26));
        }
        Message chat(6);
        chat.writer->writeUTF(text);
        send(chat);
        // The payload counts the two-byte UTF length before the text: with a key of 8, 13 text
        // bytes give payload 15 and a header of 06 00 0F.
        const std::size_t payload = textBytes + 2;
        std::vector<std::uint8_t> plain = {
            0x06, static_cast<std::uint8_t>(payload >> 8), static_cast<std::uint8_t>(payload & 0xFF),
            static_cast<std::uint8_t>(textBytes >> 8), static_cast<std::uint8_t>(textBytes & 0xFF)};
        plain.insert(plain.end(), text.begin(), text.end());
        // After the key message the write index is at 0, as clientIndex is; both run on into the
        // second text, so one scrambler predicts both frames.
        EXPECT_EQ(received(plain.size()), clientScrambled(plain)) << "text of " << textBytes << " bytes";
    }
}

// 1 and 127 are the bounds; 3 and 8 wrap many times inside even the short payload.
INSTANTIATE_TEST_SUITE_P(Codec, CodecKeyLength, ::testing::Values(1, 3, 8, 127),
                         [](const auto& testCase) { return "key_of_" + std::to_string(testCase.param); });

} // namespace
