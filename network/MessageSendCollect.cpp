#include "network/MessageSendCollect.h"

#include "network/ArrayCast.h"
#include "network/ConsoleLog.h"
#include "network/ISession.h"
#include "network/StreamReader.h"
#include "network/StreamWriter.h"

#include <array>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>

namespace {

// XORs each byte with the key byte at the index, which moves on by one per byte and wraps at the key's
// length.
void applyKey(const ByteArray& key, sbyte& index, std::span<sbyte> bytes) {
    if (key.empty() || key.size() > MessageSendCollect::longestKey) {
        throw std::length_error("the session key must have 1 to 127 bytes");
    }
    const std::size_t length = key.size();
    auto at = static_cast<std::size_t>(index);
    std::size_t done = 0;

    // A large payload goes through in whole turns of the key from the current index, a loop the compiler
    // can vectorise; the index is back where it started after each turn.
    constexpr std::size_t bulk = 256;
    const std::size_t turn = length * ((bulk + length - 1) / length);
    if (bytes.size() >= 2 * turn) {
        std::array<sbyte, bulk + MessageSendCollect::longestKey> pattern{};
        for (std::size_t j = 0; j < turn; ++j) {
            pattern[j] = key[(at + j) % length];
        }
        for (; done + turn <= bytes.size(); done += turn) {
            for (std::size_t j = 0; j < turn; ++j) {
                bytes[done + j] = static_cast<sbyte>(bytes[done + j] ^ pattern[j]);
            }
        }
    }
    for (; done < bytes.size(); ++done) {
        bytes[done] = static_cast<sbyte>(bytes[done] ^ key[at]);
        if (++at == length) {
            at = 0;
        }
    }
    index = static_cast<sbyte>(at);
}

sbyte applyKey(const ByteArray& key, sbyte& index, sbyte b) {
    applyKey(key, index, std::span<sbyte>(&b, 1));
    return b;
}

} // namespace

sbyte MessageSendCollect::writeKey(ISession& session, sbyte b) {
    return applyKey(session.getKey(), writeIndex, b);
}

sbyte MessageSendCollect::readKey(ISession& session, sbyte b) {
    return applyKey(session.getKey(), readIndex, b);
}

void MessageSendCollect::doSendMessage(ISession& session, StreamWriter& output, const Message& message) {
    try {
        std::optional<ByteArray> data = message.writer ? message.writer->getData() : std::nullopt;
        if (data && data->size() > maxPayload) {
            throw std::length_error("a payload of " + std::to_string(data->size()) +
                                    " bytes does not fit a frame");
        }
        const bool keyed = session.sentKey();
        auto next = [&](sbyte b) { return keyed ? writeKey(session, b) : b; };

        output.writeByte(next(message.command));
        if (data) {
            const auto n = static_cast<int>(data->size());
            output.writeByte(next(static_cast<sbyte>((n >> 8) & 0xFF)));
            output.writeByte(next(static_cast<sbyte>(n & 0xFF)));
            if (keyed) {
                applyKey(session.getKey(), writeIndex, *data);
            }
            output.write(std::move(*data));
        } else {
            // A message without payload sends its length as two plain zero bytes, even when keyed: the
            // game clients expect exactly this.
            output.writeShort(0);
        }
        output.flush();
    } catch (const std::exception& error) {
        // Half a frame would throw the client off the stream: what was gathered of it never goes out.
        output.discard();
        linklog::writeLine(linklog::errorText(error));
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
    if (keyed) {
        applyKey(session.getKey(), readIndex, payload);
    }
    return Message(command, std::move(payload));
}
