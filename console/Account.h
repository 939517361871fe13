#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One row of the account grid. A value is absent only in a row that a failed load or add left partly
// filled; it is saved as an empty text.
struct Account {
    std::int32_t ID = 0;
    std::optional<std::string> Username;
    std::optional<std::string> Password;
    std::optional<std::string> Server;
    std::optional<std::string> Note;

    bool operator==(const Account&) const = default;
};
