#pragma once

#include "console/Account.h"
#include "console/ServerEntry.h"

#include <gtest/gtest.h>

#include <concepts>
#include <optional>
#include <ostream>
#include <string>

// The console's values in tests: a short way to write an account row, readable values in the messages of
// failed checks, and the names of table cases.

using Value = std::optional<std::string>;

Account accountRow(std::int32_t id, Value user, Value password, Value server, Value note);

void PrintTo(const Account& row, std::ostream* out);
void PrintTo(const ServerEntry& entry, std::ostream* out);

// A case of a table test: its name is the test's name and what failures print for it.
struct NamedCase {
    const char* name;
};

template <std::derived_from<NamedCase> Case> void PrintTo(const Case& testCase, std::ostream* out) {
    *out << testCase.name;
}

struct CaseName {
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case>& testCase) const {
        return testCase.param.name;
    }
};
