#pragma once

#include "network/Bytes.h"
#include "network/myReader.h"
#include "network/myWriter.h"

#include <cstdint>
#include <memory>

// One message of the client link: a command number and a payload. A message built for sending
// carries a writer, a received one a reader, never both.
class Message {
public:
    // For sending: the command keeps the low 8 bits of the argument (229 and -27 are the same command).
    explicit Message(std::int32_t command);
    // For a received frame: takes the payload over.
    Message(sbyte command, ByteArray payload);

    std::unique_ptr<myReader> reader;
    std::unique_ptr<myWriter> writer;
    sbyte command;
};
