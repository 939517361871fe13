#pragma once

#include <exception>
#include <string>
#include <string_view>

// The client link's only trace: plain lines on standard output.
namespace linklog {

// Writes the text and a line break as one piece, so lines of different threads never interleave.
void writeLine(std::string_view text);

// How an error reads on the console: its type and its message.
std::string errorText(const std::exception& error);

} // namespace linklog
