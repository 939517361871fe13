#include "console/NumberText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

struct NumberCase : NamedCase {
    std::string text;
    std::optional<std::int32_t> value;
};

class ReadNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, ReadsASigned32BitDecimal) {
    EXPECT_EQ(readNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

const NumberCase cases[] = {
    {"Plain", "154", 154},
    {"LeadingZeros", "0001152", 1152},
    {"BlanksAndLineBreaksAround", " \t154\r\n ", 154},
    {"PlusSign", "+7", 7},
    {"MinusSign", "-1", -1},
    {"Largest", "2147483647", 2147483647},
    {"Smallest", "-2147483648", INT32_MIN},
    {"OneAboveLargest", "2147483648", std::nullopt},
    {"OneBelowSmallest", "-2147483649", std::nullopt},
    {"Unsigned32BitMaximum", "4294967295", std::nullopt},
    {"ElevenDigits", "99999999999", std::nullopt},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "   ", std::nullopt},
    {"OnlySign", "-", std::nullopt},
    {"TwoSigns", "--1", std::nullopt},
    {"BlankInside", "1 2", std::nullopt},
    {"BlankAfterSign", "- 1", std::nullopt},
    {"Hexadecimal", "0x10", std::nullopt},
    {"Fraction", "1.0", std::nullopt},
    {"ArabicIndicDigits", "١٥٤", std::nullopt},
    {"FullWidthDigits", "１１５２", std::nullopt},
    {"NoBreakSpaceAround", "\u00a0154\u00a0", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadNumber, testing::ValuesIn(cases), byCaseName);

} // namespace
