#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, EachMaximalInvalidSubpartBecomesOneReplacementCharacter) {
    const struct {
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {"", ""},
        {"Nguyễn \xF0\x9F\x98\x80", "Nguyễn \xF0\x9F\x98\x80"},
        {"\x80", "\uFFFD"},                               // lone continuation byte
        {"\xC3(", "\uFFFD("},                             // lead byte without its continuation
        {"\xE2\x82", "\uFFFD"},                           // cut off at the end: one for the whole prefix
        {"\xC0\xAF", "\uFFFD\uFFFD"},                     // overlong: C0 is never a lead byte
        {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xFF\xFE", "\uFFFD\uFFFD"},
        // Long runs of ASCII, which are checked a word at a time, around characters and faults.
        {"0123456789abcdef\xC3\xA0"
         "0123456789abcdef\xFF"
         "0123456789abcdef",
         "0123456789abcdef\u00E00123456789abcdef\uFFFD0123456789abcdef"},
        // The example of the Unicode standard's chapter 3 on maximal subparts.
        {"a\xF1\x80\x80\xE1\x80\xC2"
         "b\x80"
         "c\x80\xBF"
         "d",
         "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::toValidUtf8(c.bytes), c.text) << ::testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(text::isValidUtf8(c.bytes), c.bytes == c.text)
            << ::testing::PrintToString(std::string(c.bytes));
    }
}

// Long runs of ASCII are looked at a block at a time: a fault is found wherever it stands in a block.
TEST(Utf8, FaultAnywhereInALongAsciiRunIsFound) {
    const std::string plain(520, 'a');
    EXPECT_TRUE(text::isValidUtf8(plain));
    for (std::size_t at : {0, 1, 127, 128, 129, 255, 256, 300, 511, 519}) {
        std::string bytes = plain;
        bytes[at] = '\xFF';
        EXPECT_FALSE(text::isValidUtf8(bytes)) << at;
        EXPECT_EQ(text::toValidUtf8(bytes), plain.substr(0, at) + "\uFFFD" + plain.substr(at + 1)) << at;
    }
}

TEST(Utf8, ValidTextIsCutBetweenCharacters) {
    std::string storage;
    const auto valid = text::ValidUtf8::of("ab\xE1\xBA\xBF"
                                           "c",
                                           storage);
    EXPECT_TRUE(storage.empty()) << "a valid text is not copied";
    EXPECT_EQ(valid.cutAt(6).view(), "ab\xE1\xBA\xBF"
                                     "c");
    EXPECT_EQ(valid.cutAt(5).view(), "ab\xE1\xBA\xBF");
    EXPECT_EQ(valid.cutAt(4).view(), "ab");
    EXPECT_EQ(valid.cutAt(2).view(), "ab");
    EXPECT_EQ(text::ValidUtf8::of("a\xFF", storage).view(), "a\uFFFD");
}

} // namespace
