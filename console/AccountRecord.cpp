/*
 * Converts the grid's account rows to record text and back, and tests whether one value can stand
 * in a line unchanged. Parsing gives each row its position as its ID. Where formatting wrote an
 * absent value, parsing gives an empty string, so present values that pass fitsAccountRecord read
 * back unchanged but absences do not.
 */
#include "console/AccountRecord.h"

#include "console/TextSplit.h"

#include <array>
#include <optional>

std::string formatAccountRecord(const std::vector<Account>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Account& row = rows[i];
        text += row.Username.value_or("") + "|" + row.Password.value_or("") + "|" + row.Server.value_or("") +
                "|" + row.Note.value_or("");
        // No break follows the last row, so two rows give "u|p|s|n\nu2|p2|s2|n2".
        if (i + 1 < rows.size()) {
            text += "\n";
        }
    }
    return text;
}

AccountRecordRows parseAccountRecord(std::string_view text) {
    AccountRecordRows parsed;
    // Zero rows format as the empty text, so that text reads back as zero rows, complete.
    if (text.empty()) {
        return parsed;
    }
    for (const std::string_view line : splitAll(text, '\n')) {
        const std::vector<std::string_view> fields = splitAll(line, '|');
        Account& row = parsed.rows.emplace_back();
        row.ID = static_cast<std::int32_t>(parsed.rows.size() - 1);
        const std::array<std::optional<std::string>*, 4> values = {&row.Username, &row.Password, &row.Server,
                                                                   &row.Note};
        for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i) {
            *values[i] = std::string(fields[i]);
        }
        // A line "a|b" leaves server and note absent and ends the reading here.
        if (fields.size() < values.size()) {
            parsed.complete = false;
            return parsed;
        }
    }
    return parsed;
}

bool fitsAccountRecord(std::string_view value) {
    return value.find_first_of("|\n\r") == std::string_view::npos;
}
