/*
 * Builds and splits argument lines under the Windows convention. Both directions hinge on runs of
 * backslashes, whose meaning is settled only by the character after them.
 */
#include "platform/CommandLine.h"

namespace platform {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string quoteArgument(std::string_view text) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Example: a\"b gives "a\\\"b": the one pending backslash becomes 2*1+1 = 3, and the
            // last of them escapes the quote.
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        // An empty or all-blank line gives no arguments, and trailing blanks end the loop here.
        if (i == line.size()) {
            return arguments;
        }
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else if (backslashes > 0) {
                argument.append(backslashes, '\\');
            } else if (i < line.size()) {
                argument += line[i];
                ++i;
            }
        }
        // A bare "" still yields an empty argument, since a word starts at any non-blank.
        arguments.push_back(std::move(argument));
    }
}

} // namespace platform
