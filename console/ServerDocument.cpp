/*
 * Splits the document at commas, then each entry at colons, and turns every entry into one server.
 */
#include "console/ServerDocument.h"

#include "console/TextSplit.h"

std::vector<ServerEntry> parseServerDocument(std::string_view text) {
    std::vector<ServerEntry> entries;
    for (const std::string_view entry : splitAll(text, ',')) {
        const std::vector<std::string_view> fields = splitAll(entry, ':');
        // "a:b" gives two fields and is skipped; "a:b:c:d" keeps a, b and c.
        if (fields.size() >= 3) {
            entries.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
        }
    }
    return entries;
}
