#pragma once

#include <string>
#include <string_view>
#include <vector>

// The Windows command-line convention: how the game client's argument line is built, and how it is
// split back into argv for posix_spawn.
namespace platform {

// The text as one argument: between two double quotes, each double quote inside preceded by a
// backslash, and the backslashes right before such a quote or before the closing quote doubled.
std::string quoteArgument(std::string_view text);

// Splits a line into arguments as the Microsoft C runtime does: blanks and tabs separate arguments
// outside quotes; 2n backslashes before a double quote give n backslashes and the quote opens or
// closes a quoted part; 2n+1 give n backslashes and a literal quote; "" inside a quoted part gives a
// literal quote; other backslashes stand for themselves. The first word has no rule of its own.
std::vector<std::string> splitCommandLine(std::string_view line);

} // namespace platform
