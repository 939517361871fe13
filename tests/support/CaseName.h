#pragma once

#include <ostream>
#include <string>
#include <type_traits>

namespace testsupport {

// A case of a table test, named for the instance of the test and for what a failure prints of it.
struct NamedCase {
    const char* name;
};

template <typename Case>
requires std::is_base_of_v<NamedCase, Case>
void PrintTo(const Case& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Names the instances of a parameterised test after the `name` of their case.
inline constexpr auto byCaseName = [](const auto& testCase) { return std::string(testCase.param.name); };

} // namespace testsupport
