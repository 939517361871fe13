/*
 * Checks two things. SimClientConfig::fromEnvironment reads QM_SIM_* variables through a lookup
 * function and fills in defaults for unset ones. parseFrameList turns comma-separated command:hex
 * text into frames. Malformed input to either is expected to throw std::invalid_argument, and the
 * offending text is streamed into the failure message.
 */
#include "Printing.h"

#include "sim-client/SimClientConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

using simclient::Frame;
using simclient::parseFrameList;
using simclient::SimClientConfig;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Serves variables from the map and gives nullptr for unset ones; the returned pointers stay valid
// because the map outlives the fromEnvironment call.
SimClientConfig configFrom(const std::map<std::string, std::string>& environment) {
    return SimClientConfig::fromEnvironment([&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(SimClientConfig, DefaultsWhenNothingIsSet) {
    const SimClientConfig config = configFrom({});
    EXPECT_EQ(config.host, "127.0.0.1");
    EXPECT_EQ(config.port, 2002);
    EXPECT_EQ(config.connectTimeout, std::chrono::milliseconds(10000));
    EXPECT_EQ(config.logPath, "");
    EXPECT_TRUE(config.sends.empty());
    EXPECT_EQ(config.windowMode, simclient::WindowMode::show);
    EXPECT_EQ(config.windowDelay, std::chrono::milliseconds(0));
}

TEST(SimClientConfig, TakesEveryVariable) {
    const SimClientConfig config = configFrom({{"QM_SIM_HOST", "localhost"},
                                               {"QM_SIM_PORT", "65535"},
                                               {"QM_SIM_CONNECT_TIMEOUT_MS", "0"},
                                               {"QM_SIM_LOG", "/tmp/frames.log"},
                                               {"QM_SIM_SEND", "5:"},
                                               {"QM_SIM_WINDOW", "never"},
                                               {"QM_SIM_WINDOW_DELAY_MS", "1500"}});
    EXPECT_EQ(config.host, "localhost");
    EXPECT_EQ(config.port, 65535);
    EXPECT_EQ(config.connectTimeout, std::chrono::milliseconds(0));
    EXPECT_EQ(config.logPath, "/tmp/frames.log");
    EXPECT_EQ(config.sends, (std::vector<Frame>{{5, {}}}));
    EXPECT_EQ(config.windowMode, simclient::WindowMode::never);
    EXPECT_EQ(config.windowDelay, std::chrono::milliseconds(1500));
    EXPECT_EQ(configFrom({{"QM_SIM_WINDOW", "exit"}}).windowMode, simclient::WindowMode::exit);
    EXPECT_EQ(configFrom({{"QM_SIM_WINDOW", "show"}}).windowMode, simclient::WindowMode::show);
}

TEST(SimClientConfig, RefusesMalformedValues) {
    // A port must be whole decimal text from 1 to 65535. 0 and 65536 fall outside that range, and
    // a sign, a trailing letter or a leading space is refused rather than skipped.
    for (const char* port : {"0", "65536", "-1", "20x", " 2002", "x"}) {
        EXPECT_THROW(configFrom({{"QM_SIM_PORT", port}}), std::invalid_argument) << port;
    }
    // Timeouts and delays take whole non-negative milliseconds; 0 is accepted, as the previous
    // test shows.
    for (const char* timeout : {"-1", "1.5", "soon"}) {
        EXPECT_THROW(configFrom({{"QM_SIM_CONNECT_TIMEOUT_MS", timeout}}), std::invalid_argument) << timeout;
        EXPECT_THROW(configFrom({{"QM_SIM_WINDOW_DELAY_MS", timeout}}), std::invalid_argument) << timeout;
    }
    // Window modes match exactly, with no case folding and no trimming of spaces.
    for (const char* mode : {"hide", "Show", " never"}) {
        EXPECT_THROW(configFrom({{"QM_SIM_WINDOW", mode}}), std::invalid_argument) << mode;
    }
}

// The command is a signed byte and the payload is even-length hex in either case, so "FFab" gives
// 0xFF, 0xAB; empty text gives no frames at all.
TEST(SimClientConfig, ParsesFrameLists) {
    const std::vector<std::pair<std::string, std::vector<Frame>>> cases = {
        {"", {}},
        {"5:", {{5, {}}}},
        {"5:,7:0102", {{5, {}}, {7, {0x01, 0x02}}}},
        {"-27:,-128:FFab,127:00", {{-27, {}}, {-128, {0xFF, 0xAB}}, {127, {0x00}}}},
    };
    for (const auto& [text, frames] : cases) {
        EXPECT_EQ(parseFrameList(text), frames) << text;
    }
}

TEST(SimClientConfig, RefusesMalformedFrameLists) {
    // Refused are a missing colon or command, a command outside -128..127, an odd digit count, a
    // non-hex digit, an empty item from a stray comma and any separator other than a comma.
    for (const char* text : {"5", ":01", "x:01", "128:", "-129:", "5:1", "5:0g", "5:,", ",5:", "5:;7:"}) {
        EXPECT_THROW(parseFrameList(text), std::invalid_argument) << text;
    }
    // 2 * 65536 hex digits make a 65536-byte payload, one more than a two-byte length can hold.
    EXPECT_THROW(parseFrameList("1:" + std::string(2 * 65536, 'a')), std::invalid_argument);
}

} // namespace
