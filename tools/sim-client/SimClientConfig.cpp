/*
 * Builds one run's settings from environment variables read through a lookup function, starting
 * from the struct's defaults. Host, port and both delays are replaced only when their variable is
 * non-empty, while window mode, log path and send list are always set, so an unset variable gives
 * show, no log and no frames. Every integer passes one strict parser that throws
 * std::invalid_argument naming the variable. Frame lists are split at commas, and each item at its
 * first colon into a signed command byte and a hex payload.
 */
#include "sim-client/SimClientConfig.h"

#include "sim-client/Hex.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace simclient {

namespace {

long long parseInteger(std::string_view text, long long min, long long max, const std::string& what) {
    long long value = 0;
    // from_chars accepts no leading whitespace or plus sign, and reports a value outside long long
    // as an error; the end check rejects trailing text, so "80x" stops at 'x' and fails.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw std::invalid_argument(what + " must be a whole number from " + std::to_string(min) + " to " +
                                    std::to_string(max) + ", not \"" + std::string(text) + "\"");
    }
    return value;
}

// From none to a day.
std::chrono::milliseconds parseMilliseconds(std::string_view text, const std::string& what) {
    // The upper bound is 24 × 3600 × 1000 = 86,400,000 ms.
    return std::chrono::milliseconds(parseInteger(text, 0, 24LL * 3600 * 1000, what));
}

Frame parseFrame(std::string_view item) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
        throw std::invalid_argument("frame \"" + std::string(item) + "\" is not command:hex");
    }
    Frame frame;
    // The command must fit a signed byte, so "200:01" is rejected here before the payload is read.
    frame.command = static_cast<std::int8_t>(parseInteger(item.substr(0, colon), -128, 127, "a command"));
    frame.payload = fromHex(item.substr(colon + 1));
    if (frame.payload.size() > GameLink::maxPayload) {
        throw std::invalid_argument("a payload holds at most 65535 bytes");
    }
    return frame;
}

WindowMode parseWindowMode(const std::string& text) {
    if (text.empty() || text == "show") {
        return WindowMode::show;
    }
    if (text == "never") {
        return WindowMode::never;
    }
    if (text == "exit") {
        return WindowMode::exit;
    }
    throw std::invalid_argument("QM_SIM_WINDOW must be show, never or exit, not \"" + text + "\"");
}

} // namespace

// substr(0, npos) takes the whole rest for the last item. For "5:,7:0102" the first comma sits at
// 2, giving "5:", and the rest "7:0102" has none. A trailing comma leaves an empty last item,
// which fails in parseFrame for lacking a colon.
std::vector<Frame> parseFrameList(const std::string& text) {
    std::vector<Frame> frames;
    if (text.empty()) {
        return frames;
    }
    std::string_view rest(text);
    for (;;) {
        const std::size_t comma = rest.find(',');
        frames.push_back(parseFrame(rest.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return frames;
        }
        rest.remove_prefix(comma + 1);
    }
}

SimClientConfig SimClientConfig::fromEnvironment(const std::function<const char*(const char*)>& lookup) {
    // A null from lookup becomes an empty string, so an unset variable and one set to nothing
    // behave alike.
    const auto value = [&lookup](const char* name) {
        const char* text = lookup(name);
        return std::string(text != nullptr ? text : "");
    };
    SimClientConfig config;
    if (const std::string host = value("QM_SIM_HOST"); !host.empty()) {
        config.host = host;
    }
    if (const std::string port = value("QM_SIM_PORT"); !port.empty()) {
        // The cast cannot lose bits because the range check already held the value to 1..65535.
        config.port = static_cast<std::uint16_t>(parseInteger(port, 1, 65535, "QM_SIM_PORT"));
    }
    if (const std::string timeout = value("QM_SIM_CONNECT_TIMEOUT_MS"); !timeout.empty()) {
        config.connectTimeout = parseMilliseconds(timeout, "QM_SIM_CONNECT_TIMEOUT_MS");
    }
    if (const std::string delay = value("QM_SIM_WINDOW_DELAY_MS"); !delay.empty()) {
        config.windowDelay = parseMilliseconds(delay, "QM_SIM_WINDOW_DELAY_MS");
    }
    config.windowMode = parseWindowMode(value("QM_SIM_WINDOW"));
    config.logPath = value("QM_SIM_LOG");
    config.sends = parseFrameList(value("QM_SIM_SEND"));
    return config;
}

SimClientConfig SimClientConfig::fromEnvironment() {
    return fromEnvironment([](const char* name) { return std::getenv(name); });
}

} // namespace simclient
