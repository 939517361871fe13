#pragma once

#include <string>
#include <string_view>

// The charset parameter of a Content-Type value, unquoted; empty when the value names none.
std::string charsetOf(std::string_view contentType);

// A response body decoded from the named character set into UTF-8, without the byte-order mark that may
// open it. Bytes that the set cannot decode become U+FFFD. Throws std::runtime_error for a character
// set that the system does not know.
std::string decodeBody(std::string_view body, const std::string& charset);
