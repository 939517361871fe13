#include "platform/ComputerName.h"

#include <climits>
#include <unistd.h>

namespace platform {

std::optional<std::string> computerName() {
    // One byte more than the longest name, so that a truncated name still ends in a zero byte.
    char name[HOST_NAME_MAX + 2] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return std::nullopt;
    }
    return std::string(name);
}

} // namespace platform
