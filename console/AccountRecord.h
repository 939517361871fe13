#pragma once

#include "console/Account.h"

#include <string>
#include <string_view>
#include <vector>

// The text of the record "account": one line per row in grid order, separated by "\n", each line the
// user name, password, server and note separated by "|". The ID is not stored; there is no escaping.

// An absent value is written as an empty field.
std::string formatAccountRecord(const std::vector<Account>& rows);

struct AccountRecordRows {
    std::vector<Account> rows;
    // False when a line had fewer than four fields. Reading stopped there; its row, the last one, holds
    // the values that the line has.
    bool complete = true;
};

// The rows of a record text, with IDs from 0. The empty text holds no rows; fields after the fourth are
// ignored.
AccountRecordRows parseAccountRecord(std::string_view text);

// Whether a value can stand in a line as it is: a "|" would shift the later fields of its line, and a
// line break would split the line.
bool fitsAccountRecord(std::string_view value);
