#pragma once

#include <string>

// One game server of the server-list document. Only the name is ever read; the other two texts are
// kept as the document gives them.
struct ServerEntry {
    std::string name;
    std::string second;
    std::string third;

    bool operator==(const ServerEntry&) const = default;
};
