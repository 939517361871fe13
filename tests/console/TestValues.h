#pragma once

#include "console/Account.h"
#include "console/ServerEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// The console's values in tests: a short way to write an account row, and readable values in the messages
// of failed checks.

using Value = std::optional<std::string>;

Account accountRow(std::int32_t id, Value user, Value password, Value server, Value note);

void PrintTo(const Account& row, std::ostream* out);
void PrintTo(const ServerEntry& entry, std::ostream* out);
