#include "network/MessageSendCollect.h"

#include "network/ArrayCast.h"
#include "network/ConsoleLog.h"
#include "network/ISession.h"
#include "network/StreamReader.h"
#include "network/StreamWriter.h"

#include <exception>

namespace {

sbyte scramble(const ByteArray& key, sbyte& index, sbyte b) {
    const sbyte k = key.at(static_cast<std::size_t>(index));
    index = static_cast<sbyte>(index + 1);
    const auto length = static_cast<sbyte>(key.size());
    if (index >= length)
        index = static_cast<sbyte>(index % length);
    return static_cast<sbyte>(b ^ k);
}

} // namespace

sbyte MessageSendCollect::writeKey(ISession& session, sbyte b) {
    return scramble(session.getKey(), writeIndex, b);
}

sbyte MessageSendCollect::readKey(ISession& session, sbyte b) {
    return scramble(session.getKey(), readIndex, b);
}

void MessageSendCollect::doSendMessage(ISession& session, StreamWriter& output, const Message& message) {
    try {
        std::optional<ByteArray> data = message.writer ? message.writer->getData() : std::nullopt;
        const bool keyed = session.sentKey();
        auto next = [&](sbyte b) { return keyed ? writeKey(session, b) : b; };

        output.writeByte(next(message.command));
        if (data) {
            const auto n = static_cast<int>(data->size());
            output.writeByte(next(static_cast<sbyte>((n >> 8) & 0xFF)));
            output.writeByte(next(static_cast<sbyte>(n & 0xFF)));
            if (keyed)
                for (sbyte& b : *data)
                    b = writeKey(session, b);
            output.write(*data);
        } else {
            // A message without payload sends its length as two plain zero bytes, even when keyed: the
            // game clients expect exactly this.
            output.writeShort(0);
        }
        output.flush();
    } catch (const std::exception& error) {
        console::writeLine(console::errorText(error));
    }
}

Message MessageSendCollect::readMessage(ISession& session, StreamReader& input) {
    const bool keyed = session.sentKey();
    auto next = [&](sbyte b) { return keyed ? readKey(session, b) : b; };

    const sbyte command = next(input.readSByte());
    const sbyte high = next(input.readSByte());
    const sbyte low = next(input.readSByte());
    const std::size_t length =
        (static_cast<std::size_t>(high & 0xFF) << 8) | static_cast<std::size_t>(low & 0xFF);

    ByteArray payload = ArrayCast::cast(input.read(length));
    if (keyed)
        for (sbyte& b : payload)
            b = readKey(session, b);
    return Message(command, std::move(payload));
}
