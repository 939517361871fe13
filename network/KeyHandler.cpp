/*
 * Builds the key message from the session's key, writes it at once on the calling thread and then
 * marks the key sent, which switches the codec to keyed frames.
 */
#include "network/KeyHandler.h"

#include "network/ConsoleLog.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/MessageSendCollect.h"

#include <stdexcept>

void KeyHandler::sendKey(ISession& session) {
    auto message = std::make_shared<Message>(keyCommand);
    try {
        const ByteArray& key = session.getKey();
        if (key.empty() || key.size() > MessageSendCollect::longestKey) {
            throw std::length_error("the session key must have 1 to 127 bytes");
        }
        // The key travels chained: its length, its first byte, then each byte XOR the one before it.
        message->writer->writeByte(static_cast<std::int32_t>(key.size()));
        message->writer->writeByte(key[0]);
        for (std::size_t i = 1; i < key.size(); ++i) {
            // For example, the key 03 05 06 is sent as 3, 03, 06, 03.
            message->writer->writeByte(key[i] ^ key[i - 1]);
        }
        session.doSendMessage(message);
        // Set only after the write succeeds, so the key message itself goes out unkeyed and a
        // failure leaves the session unkeyed.
        session.setSentKey(true);
    } catch (const std::exception& error) {
        linklog::writeLine(linklog::errorText(error));
    }
}
