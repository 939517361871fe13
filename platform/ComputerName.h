#pragma once

#include <optional>
#include <string>

namespace platform {

// The machine's name as gethostname() gives it; none when it cannot be obtained or is empty.
std::optional<std::string> computerName();

} // namespace platform
