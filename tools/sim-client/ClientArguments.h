#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace simclient {

// The game client's command line as the tool hands it over: --username, --password and --server with
// one text each, --w and --h with a width and a height in pixels, -1 where none was chosen.
struct ClientArguments {
    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 600;

    // Each option's name without its dashes and its value, in the order given.
    std::vector<std::pair<std::string, std::string>> given;
    int width = -1;
    int height = -1;

    // The arguments after the program name. Throws std::invalid_argument on an unknown option, an
    // option without its value, or a size that is no whole number.
    static ClientArguments parse(std::span<const char* const> arguments);

    // The window's size: the default where none (or none above 0) was chosen, at most X11's 32767.
    int windowWidth() const;
    int windowHeight() const;
};

} // namespace simclient
