/*
 * Finds each separator in turn and cuts the text there.
 */
#include "console/TextSplit.h"

std::vector<std::string_view> splitAll(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        // With no separator left, substr takes the whole rest, so an empty text gives one empty
        // part.
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}
