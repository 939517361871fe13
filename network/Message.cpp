/*
 * A message built for sending gets an empty writer; a received one wraps its payload in a reader.
 */
#include "network/Message.h"

Message::Message(std::int32_t cmd)
    : writer(std::make_unique<myWriter>()), command(static_cast<sbyte>(cmd & 0xFF)) {}

Message::Message(sbyte cmd, ByteArray payload)
    : reader(std::make_unique<myReader>(std::move(payload))), command(cmd) {}
