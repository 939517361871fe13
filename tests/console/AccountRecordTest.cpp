#include "TestValues.h"
#include "support/CaseName.h"

#include "console/AccountRecord.h"

#include <gtest/gtest.h>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

constexpr auto row = accountRow;

struct RecordCase : NamedCase {
    std::string text;
    std::vector<Account> rows;
    bool complete;
};

class AccountRecordText : public testing::TestWithParam<RecordCase> {};

TEST_P(AccountRecordText, ReadsOneRowPerLine) {
    const AccountRecordRows parsed = parseAccountRecord(GetParam().text);

    EXPECT_EQ(parsed.rows, GetParam().rows);
    EXPECT_EQ(parsed.complete, GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(
    Records, AccountRecordText,
    testing::Values(RecordCase{{"empty"}, "", {}, true},
                    RecordCase{{"twoLines"},
                               "a|b|S1|n\nc|d|S2|",
                               {row(0, "a", "b", "S1", "n"), row(1, "c", "d", "S2", "")},
                               true},
                    RecordCase{{"fifthFieldIgnored"}, "a|b|S|n|extra", {row(0, "a", "b", "S", "n")}, true},
                    RecordCase{{"blanksKept"}, " a | b|S\t|n ", {row(0, " a ", " b", "S\t", "n ")}, true},
                    RecordCase{{"allEmptyFields"}, "|||", {row(0, "", "", "", "")}, true},
                    RecordCase{{"shortLineEndsReading"},
                               "a|b|S|n\nc|d\ne|f|S|n",
                               {row(0, "a", "b", "S", "n"), row(1, "c", "d", std::nullopt, std::nullopt)},
                               false},
                    RecordCase{
                        {"trailingLineFeedIsAShortLine"},
                        "a|b|S|n\n",
                        {row(0, "a", "b", "S", "n"), row(1, "", std::nullopt, std::nullopt, std::nullopt)},
                        false},
                    RecordCase{{"foreignText"},
                               "\x8f\x12garbage",
                               {row(0, "\x8f\x12garbage", std::nullopt, std::nullopt, std::nullopt)},
                               false}),
    byCaseName);

TEST(AccountRecordFormat, WritesLinesWithoutAFinalLineFeedAndAbsentValuesAsEmpty) {
    EXPECT_EQ(formatAccountRecord({}), "");
    EXPECT_EQ(
        formatAccountRecord({row(0, "a", "b", "S1", "n"), row(1, "c", "d", std::nullopt, std::nullopt)}),
        "a|b|S1|n\nc|d||");
}

TEST(AccountRecordFormat, WrittenRowsReadBackTheSame) {
    const std::vector<Account> rows = {row(0, " u ", "p@ss", "Máy chủ 1", "ghi chú"), row(1, "", "", "", "")};

    const AccountRecordRows parsed = parseAccountRecord(formatAccountRecord(rows));

    EXPECT_TRUE(parsed.complete);
    EXPECT_EQ(parsed.rows, rows);
}

} // namespace
