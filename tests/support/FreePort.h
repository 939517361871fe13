#pragma once

#include <cstdint>

namespace testsupport {

// A loopback port that nothing listens on right now.
std::uint16_t freePort();

} // namespace testsupport
