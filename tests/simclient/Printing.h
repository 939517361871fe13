#pragma once

#include "sim-client/GameLink.h"

#include <ostream>
#include <string>

namespace simclient {

// Lets failed expectations show frames as command and hex payload.
void PrintTo(const Frame& frame, std::ostream* out);

} // namespace simclient

// Names the instances of a parameterised test after the `name` of their case.
inline constexpr auto byCaseName = [](const auto& testCase) { return std::string(testCase.param.name); };
