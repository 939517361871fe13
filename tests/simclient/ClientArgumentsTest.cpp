/*
 * Checks ClientArguments::parse. given keeps each option without its dashes, with its value, in
 * the order given. width and height hold the numbers as given. windowWidth and windowHeight
 * replace sizes not chosen with defaults and cap sizes that are too large.
 */
#include "sim-client/ClientArguments.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using simclient::ClientArguments;

namespace {

ClientArguments parse(const std::vector<const char*>& words) {
    return ClientArguments::parse(words);
}

TEST(ClientArguments, TakesTheToolsOptionsInTheirOrder) {
    const ClientArguments arguments = parse(
        {"--username", "an \"op\"", "--password", "", "--server", "Máy chủ", "--w", "800", "--h", "-1"});

    EXPECT_EQ(
        arguments.given,
        (std::vector<std::pair<std::string, std::string>>{
            {"username", "an \"op\""}, {"password", ""}, {"server", "Máy chủ"}, {"w", "800"}, {"h", "-1"}}));
    EXPECT_EQ(arguments.width, 800);
    EXPECT_EQ(arguments.height, -1);
}

// -1 and 0 both mean not chosen: width then falls back to 1024 and height to 600. 99999 is capped
// at 32767, and with no options at all the width still falls back.
TEST(ClientArguments, SizeOfTheWindowFallsBackForSizesNotChosen) {
    const struct {
        const char* width;
        const char* height;
        int windowWidth;
        int windowHeight;
    } cases[] = {{"-1", "-1", 1024, 600},
                 {"0", "480", 1024, 480},
                 {"640", "0", 640, 600},
                 {"99999", "32767", 32767, 32767}};
    for (const auto& c : cases) {
        const ClientArguments arguments = parse({"--w", c.width, "--h", c.height});
        EXPECT_EQ(arguments.windowWidth(), c.windowWidth) << c.width;
        EXPECT_EQ(arguments.windowHeight(), c.windowHeight) << c.height;
    }
    EXPECT_EQ(parse({}).windowWidth(), 1024);
}

// Refused are unknown, single-dash and dashless options, a bare --, an option without a value, and
// sizes that are not whole numbers. 99999999999 is refused while 99999 is capped, so a size too
// large to parse fails instead of being capped.
TEST(ClientArguments, RefusesWhatTheToolNeverSends) {
    const std::vector<std::vector<const char*>> cases = {
        {"--user", "a"}, {"username", "a"}, {"-w", "1"},           {"--"}, {"--server"}, {"--w", "wide"},
        {"--h", "1.5"},  {"--w", ""},       {"--h", "99999999999"}};
    for (const auto& words : cases) {
        // The first word identifies the failing case.
        EXPECT_THROW(parse(words), std::invalid_argument) << words.front();
    }
}

} // namespace
