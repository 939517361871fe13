/*
 * Checks that quoteArgument wraps a text in double quotes so that splitCommandLine gives it back
 * as exactly one word, both alone and among other options, and that splitCommandLine splits whole
 * lines by blanks, tabs, quotes and backslashes. Each case is a gtest parameter carrying its own
 * NamedCase name, which byCaseName turns into the test's name.
 */
#include "platform/CommandLine.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

using platform::quoteArgument;
using platform::splitCommandLine;
using Words = std::vector<std::string>;

// Each case pairs a raw text with the exact quoted form quoteArgument must produce for it.
struct QuotingCase : NamedCase {
    std::string text;
    std::string quoted;
};

class Quoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(Quoting, GivesTheQuotedFormAndSplitsBackToTheText) {
    const QuotingCase& c = GetParam();
    EXPECT_EQ(quoteArgument(c.text), c.quoted);
    // Splitting the quoted form must give exactly one word, so the empty text must come back as
    // one empty word and not as no word at all.
    EXPECT_EQ(splitCommandLine(c.quoted), Words{c.text});
    // Among other arguments, as in the client's argument line.
    EXPECT_EQ(splitCommandLine("--username " + c.quoted + " --w -1"),
              (Words{"--username", c.text, "--w", "-1"}));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Quoting,
    ::testing::Values(QuotingCase{"empty", "", R"("")"},                                          //
                      QuotingCase{"plain", "hanoi01", R"("hanoi01")"},                            //
                      QuotingCase{"blanks", " two  words\t", "\" two  words\t\""},                //
                      QuotingCase{"quote_inside", R"(pa"ss)", R"("pa\"ss")"},                     //
                      QuotingCase{"only_a_quote", R"(")", R"("\"")"},                             //
                      QuotingCase{"trailing_backslash", R"(user\)", R"("user\\")"},               //
                      QuotingCase{"backslashes_before_quote", R"(a\\"b)", R"("a\\\\\"b")"},       //
                      QuotingCase{"backslash_in_the_middle", R"(C:\Games\x)", R"("C:\Games\x")"}, //
                      QuotingCase{"vietnamese", "Máy chủ Hà Nội ỹ", "\"Máy chủ Hà Nội ỹ\""},      //
                      QuotingCase{"everything", R"( "\ Đạt\\)", R"(" \"\ Đạt\\\\")"}),
    byCaseName);

struct SplittingCase : NamedCase {
    std::string line;
    Words words;
};

class Splitting : public ::testing::TestWithParam<SplittingCase> {};

// Only blanks and tabs separate words, and a newline stays inside one. Two backslashes before a
// quote give one backslash and let the quote open a quoted part, so a\\"b c" is one word. Three
// give one backslash and a literal quote. Inside quotes, a doubled quote stands for one literal
// quote. An unclosed quote runs on to the end of the line.
TEST_P(Splitting, FollowsTheRulesOfTheMicrosoftRuntime) {
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Splitting,
    ::testing::Values(SplittingCase{"empty_line", "", {}}, SplittingCase{"only_blanks", " \t ", {}},
                      SplittingCase{"blanks_and_tabs_separate", " a\tb  c ", {"a", "b", "c"}},
                      SplittingCase{"quotes_join_parts_of_one_word", R"(a"b c"d e)", {"ab cd", "e"}},
                      SplittingCase{"empty_quotes_make_an_empty_word", R"(a "" b)", {"a", "", "b"}},
                      SplittingCase{"unclosed_quote_runs_to_the_end", R"(a "b c)", {"a", "b c"}},
                      SplittingCase{"backslashes_alone_stand", R"(a\\b\ c\)", {R"(a\\b\)", R"(c\)"}},
                      SplittingCase{"odd_backslashes_escape_the_quote", R"(a\\\"b)", {R"(a\"b)"}},
                      SplittingCase{"even_backslashes_open_a_quote", R"(a\\"b c")", {R"(a\b c)"}},
                      SplittingCase{"doubled_quote_inside_quotes", R"("a""b" c)", {R"(a"b)", "c"}},
                      SplittingCase{"newline_is_part_of_a_word", "a\nb", {"a\nb"}}),
    byCaseName);

} // namespace
