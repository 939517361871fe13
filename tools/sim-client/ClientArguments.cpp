/*
 * Parses the client's command line as strict "--name value" pairs checked against a fixed option
 * list. Every pair is recorded in order, and the width and height are also converted to integers.
 * The window sides are derived on request, with clamping and defaults.
 */
#include "sim-client/ClientArguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace simclient {
namespace {

constexpr std::array<std::string_view, 5> options{"username", "password", "server", "w", "h"};
constexpr int largestWindowSide = 32767;

int parseSize(const std::string& option, const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so end must reach the text's end: "12px" would
    // parse 12 but is rejected. A leading '-' is accepted, so "-5" yields -5, which windowSide
    // later treats as unset.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("--" + option + " takes a whole number, not \"" + text + "\"");
    }
    return value;
}

int windowSide(int chosen, int fallback) {
    // Example: 40000 gives 32767, while 0 or -1 gives the fallback.
    return chosen > 0 ? std::min(chosen, largestWindowSide) : fallback;
}

} // namespace

ClientArguments ClientArguments::parse(std::span<const char* const> arguments) {
    ClientArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string_view word = arguments[i];
        const std::string name(word.substr(std::min<std::size_t>(2, word.size())));
        if (!word.starts_with("--") || std::find(options.begin(), options.end(), name) == options.end()) {
            throw std::invalid_argument("unknown option \"" + std::string(word) + "\"");
        }
        if (i + 1 == arguments.size()) {
            throw std::invalid_argument(std::string(word) + " without its value");
        }
        const std::string value = arguments[i + 1];
        if (name == "w") {
            parsed.width = parseSize(name, value);
        } else if (name == "h") {
            parsed.height = parseSize(name, value);
        }
        parsed.given.emplace_back(name, value);
    }
    return parsed;
}

int ClientArguments::windowWidth() const {
    return windowSide(width, defaultWidth);
}

int ClientArguments::windowHeight() const {
    return windowSide(height, defaultHeight);
}

} // namespace simclient
