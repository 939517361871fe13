#include "TestValues.h"

#include <gtest/gtest.h>

Account accountRow(std::int32_t id, Value user, Value password, Value server, Value note) {
    return {id, std::move(user), std::move(password), std::move(server), std::move(note)};
}

void PrintTo(const Account& row, std::ostream* out) {
    *out << "{" << row.ID;
    for (const auto* value : {&row.Username, &row.Password, &row.Server, &row.Note}) {
        *out << ", " << (*value ? testing::PrintToString(**value) : "absent");
    }
    *out << "}";
}

void PrintTo(const ServerEntry& entry, std::ostream* out) {
    *out << "{" << testing::PrintToString(entry.name) << ", " << testing::PrintToString(entry.second) << ", "
         << testing::PrintToString(entry.third) << "}";
}
