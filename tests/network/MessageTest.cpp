/*
 * Checks the message writer's byte layout, its refusals and its growth, along with the two Message
 * constructors and ArrayCast. AppendsBigEndianPatterns runs a table of write calls against the
 * exact bytes expected. Numbers are written big-endian and truncated to their width. Text is
 * written as a two-byte length followed by UTF-8 in which invalid bytes become U+FFFD. Each
 * refusal must throw std::logic_error and leave the writer's position and capacity as they were.
 */
#include "network/Message.h"
#include "LinkSupport.h"
#include "network/ArrayCast.h"
#include "support/CaseName.h"
#include "support/Forked.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <sys/mman.h>

namespace {

using testsupport::byCaseName;
using testsupport::bytes;
using testsupport::NamedCase;

struct WriteCase {
    std::string name;
    std::function<void(myWriter&)> write;
    ByteArray expected;
};

TEST(MessageWriter, AppendsBigEndianPatterns) {
    // Bytes keep only their low 8 bits, so 256 gives 0x00 and 300 gives 0x2C (300 - 256 = 44). The
    // UTF length counts encoded bytes after repair, so "a\xFF" becomes 1 + 3 = 4 bytes.
    const std::vector<WriteCase> cases = {
        {"byte 255", [](myWriter& w) { w.writeByte(255); }, bytes({0xFF})},
        {"byte -1", [](myWriter& w) { w.writeByte(-1); }, bytes({0xFF})},
        {"byte 256", [](myWriter& w) { w.writeByte(256); }, bytes({0x00})},
        {"byte 300", [](myWriter& w) { w.writeByte(300); }, bytes({0x2C})},
        {"short 0x1234", [](myWriter& w) { w.writeShort(0x1234); }, bytes({0x12, 0x34})},
        {"short -2", [](myWriter& w) { w.writeShort(-2); }, bytes({0xFF, 0xFE})},
        {"int 5", [](myWriter& w) { w.writeInt(5); }, bytes({0, 0, 0, 5})},
        {"int -1", [](myWriter& w) { w.writeInt(-1); }, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"int 382", [](myWriter& w) { w.writeInt(382); }, bytes({0, 0, 0x01, 0x7E})},
        {"utf empty", [](myWriter& w) { w.writeUTF(""); }, bytes({0, 0})},
        {"utf abc", [](myWriter& w) { w.writeUTF("abc"); }, bytes({0, 3, 0x61, 0x62, 0x63})},
        {"utf counts bytes, not letters", [](myWriter& w) { w.writeUTF("\xE1\xBA\xBF"); },
         bytes({0, 3, 0xE1, 0xBA, 0xBF})},
        {"utf Chào", [](myWriter& w) { w.writeUTF("Ch\xC3\xA0o"); },
         bytes({0, 5, 0x43, 0x68, 0xC3, 0xA0, 0x6F})},
        {"utf invalid byte becomes U+FFFD", [](myWriter& w) { w.writeUTF("a\xFF"); },
         bytes({0, 4, 0x61, 0xEF, 0xBF, 0xBD})},
        {"utf sequence cut short becomes one U+FFFD", [](myWriter& w) { w.writeUTF("\xE1\xBA!"); },
         bytes({0, 4, 0xEF, 0xBF, 0xBD, 0x21})},
        {"utf unpaired surrogate becomes U+FFFD each byte", [](myWriter& w) { w.writeUTF("\xED\xA0\x80"); },
         bytes({0, 9, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {"in order",
         [](myWriter& w) {
             w.writeByte(1);
             w.writeShort(2);
             w.writeInt(3);
         },
         bytes({1, 0, 2, 0, 0, 0, 3})},
    };
    for (const auto& c : cases) {
        myWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.getData(), c.expected) << c.name;
    }
}

TEST(MessageWriter, UtfPrefixIsUnsigned) {
    // 32768 is the first length above the signed 16-bit range and 65535 the last that fits; both
    // must be accepted, giving the prefixes 0x80 0x00 and 0xFF 0xFF.
    for (std::size_t n : {std::size_t{32768}, std::size_t{65535}}) {
        myWriter writer;
        writer.writeUTF(std::string(n, 'x'));
        const auto data = writer.getData();
        ASSERT_TRUE(data);
        ASSERT_EQ(data->size(), n + 2);
        EXPECT_EQ(static_cast<std::uint8_t>((*data)[0]), n >> 8) << n;
        EXPECT_EQ(static_cast<std::uint8_t>((*data)[1]), n & 0xFF) << n;
    }
}

struct RefusalCase : NamedCase {
    std::function<void(myWriter&)> write;
};

// Sizes that cannot be framed, or that would overflow the sums made to grow the buffer. Each case runs
// in a child process, so a writer that writes past its buffer fails only its own case.
class WriterRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The byte written first gives position 1, so after the refused call the test expects position 1
// and the starting capacity 2048. Exit 1 means nothing was thrown, exit 2 that the writer changed,
// and a crash shows in the wait status.
TEST_P(WriterRefusal, ThrowsAndLeavesTheWriterAsItWas) {
    const auto run = testsupport::runForked([this] {
        myWriter writer;
        writer.writeByte(7);
        try {
            GetParam().write(writer);
        } catch (const std::logic_error&) {
            std::_Exit(writer.getPosition() == 1 && writer.getCapacity() == 2048 ? 0 : 2);
        }
        std::_Exit(1);
    });
    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
}

// A text of 2 GiB without the memory: untouched anonymous pages all read as the one zero page.
std::string_view twoGibibytesOfZeros() {
    // Read-only and MAP_NORESERVE, so no memory is committed; a failed mapping yields an empty
    // view.
    constexpr std::size_t size = std::size_t{1} << 31;
    void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return pages == MAP_FAILED ? std::string_view() : std::string_view(static_cast<const char*>(pages), size);
}

// 65536 is one past what a 16-bit prefix holds. 65535 bytes of 0xFF each repair to three bytes,
// giving 196605. With position 1, asking room for INT32_MAX - 1 brings the need to INT32_MAX,
// which the growth sums would carry past the int32 range.
INSTANTIATE_TEST_SUITE_P(
    MessageWriter, WriterRefusal,
    ::testing::Values(
        RefusalCase{"utf_of_2_GiB", [](myWriter& w) { w.writeUTF(twoGibibytesOfZeros()); }},
        RefusalCase{"utf_one_byte_too_long", [](myWriter& w) { w.writeUTF(std::string(65536, 'x')); }},
        RefusalCase{"utf_too_long_once_repaired",
                    [](myWriter& w) { w.writeUTF(std::string(65535, '\xFF')); }},
        RefusalCase{"room_past_the_largest_capacity",
                    [](myWriter& w) { w.checkLenght(std::numeric_limits<std::int32_t>::max() - 1); }},
        RefusalCase{"negative_room", [](myWriter& w) { w.checkLenght(-1); }}),
    byCaseName);

TEST(MessageWriter, GrowsByRequestPlusSlackKeepingContent) {
    myWriter writer;
    EXPECT_EQ(writer.getCapacity(), 2048);
    // Exactly 2048 bytes fill the starting buffer without growing it; the 2049th byte grows it to
    // 2048 + 1 + 1024 = 3073.
    for (int i = 0; i < 2048; ++i) {
        writer.writeByte(i);
    }
    EXPECT_EQ(writer.getCapacity(), 2048);
    writer.writeByte(0x7A);
    EXPECT_EQ(writer.getCapacity(), 2048 + 1 + 1024);
    EXPECT_EQ(writer.getPosition(), 2049);
    const auto data = writer.getData();
    for (int i = 0; i < 2048; ++i) {
        // The bytes written before the growth must survive the move to the larger buffer.
        ASSERT_EQ((*data)[i], static_cast<sbyte>(i)) << i;
    }
    EXPECT_EQ((*data)[2048], 0x7A);

    myWriter partlyFitting;
    for (int i = 0; i < 2046; ++i) {
        partlyFitting.writeByte(0);
    }
    // Two of the four bytes would still fit, but growth adds the whole request to the old
    // capacity: 2048 + 4 + 1024 = 3076, not 2046 + 4 + 1024.
    partlyFitting.writeInt(-1);
    EXPECT_EQ(partlyFitting.getCapacity(), 2048 + 4 + 1024);
    EXPECT_EQ(partlyFitting.getPosition(), 2050);
}

TEST(MessageWriter, GetDataIsNoneWhenEmptyAndAFreshCopyEachCall) {
    myWriter writer;
    // An empty writer gives no data at all, not an empty array.
    EXPECT_FALSE(writer.getData().has_value());

    writer.writeInt(0x01020304);
    auto first = writer.getData();
    auto second = writer.getData();
    ASSERT_TRUE(first && second);
    // Each call hands out separate storage, and changing one copy leaves the writer's content
    // unchanged.
    EXPECT_NE(first->data(), second->data());
    EXPECT_EQ(*first, *second);
    (*first)[0] = 99;
    EXPECT_EQ(writer.getData(), bytes({1, 2, 3, 4}));
}

TEST(Message, SendingAndReceivingConstructors) {
    // 229 does not fit a signed byte and wraps to 229 - 256 = -27, the same command as -27 itself.
    for (int command : {-27, 229}) {
        Message built(command);
        EXPECT_EQ(built.command, -27) << command;
        ASSERT_TRUE(built.writer);
        EXPECT_FALSE(built.reader);
    }

    // The storage address is taken before the move, to show the reader holds that very buffer.
    ByteArray payload = bytes({1, 2});
    const auto* storage = payload.data();
    Message received(static_cast<sbyte>(5), std::move(payload));
    EXPECT_EQ(received.command, 5);
    EXPECT_FALSE(received.writer);
    ASSERT_TRUE(received.reader);
    EXPECT_EQ(received.reader->buffer.data(), storage) << "the payload is taken over, not copied";
}

TEST(ArrayCast, KeepsBitPatterns) {
    const std::vector<std::uint8_t> src = {0x00, 0x7F, 0x80, 0xFF};
    // Each byte keeps its bits, so 0x80 reads as -128 and 0xFF as -1 once signed.
    EXPECT_EQ(ArrayCast::cast(src), bytes({0, 127, -128, -1}));
    EXPECT_TRUE(ArrayCast::cast(std::vector<std::uint8_t>{}).empty());
}

} // namespace
