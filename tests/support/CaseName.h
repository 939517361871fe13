#pragma once

#include <string>

namespace testsupport {

// Names the instances of a parameterised test after the `name` of their case.
inline constexpr auto byCaseName = [](const auto& testCase) { return std::string(testCase.param.name); };

} // namespace testsupport
