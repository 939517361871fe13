#pragma once

#include "console/ServerEntry.h"

#include <string_view>
#include <vector>

// The entries of a server-list document: entries are separated by ",", the fields of an entry by ":".
// An entry of fewer than three fields is skipped, fields after the third are ignored, and nothing is
// trimmed. Any text is a document.
std::vector<ServerEntry> parseServerDocument(std::string_view text);
