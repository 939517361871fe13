#include "TestValues.h"
#include "support/CaseName.h"

#include "console/ServerDocument.h"

#include <gtest/gtest.h>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

struct DocumentCase : NamedCase {
    std::string text;
    std::vector<ServerEntry> entries;
};

class ServerDocument : public testing::TestWithParam<DocumentCase> {};

TEST_P(ServerDocument, GivesTheEntriesOfThreeOrMoreFields) {
    EXPECT_EQ(parseServerDocument(GetParam().text), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ServerDocument,
    testing::Values(
        DocumentCase{{"threeFields"}, "A:1:2,B:3:4", {{"A", "1", "2"}, {"B", "3", "4"}}},
        DocumentCase{{"fourFieldsKeepThree"}, "A:1:2:3", {{"A", "1", "2"}}},
        DocumentCase{{"shortEntriesSkipped"}, "A:1,A", {}},
        DocumentCase{{"shortBetweenFullOnes"}, "A:1:2,B:3,C:5:6", {{"A", "1", "2"}, {"C", "5", "6"}}},
        DocumentCase{{"trailingComma"}, "A:1:2,", {{"A", "1", "2"}}},
        DocumentCase{{"blankAfterComma"}, "A:1:2, B:3:4", {{"A", "1", "2"}, {" B", "3", "4"}}},
        DocumentCase{{"lineBreaksKept"}, "A:1:2,\r\nB:3:4\n", {{"A", "1", "2"}, {"\r\nB", "3", "4\n"}}},
        DocumentCase{{"twoColons"}, "::", {{"", "", ""}}},
        DocumentCase{{"repeats"}, "A:1:2,A:1:2", {{"A", "1", "2"}, {"A", "1", "2"}}},
        DocumentCase{{"emptyDocument"}, "", {}},
        DocumentCase{{"vietnameseName"}, "Máy chủ 1:x:y", {{"Máy chủ 1", "x", "y"}}}),
    byCaseName);

} // namespace
