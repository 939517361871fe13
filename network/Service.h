#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class Message;

// The operator's six game commands. Each builds one message and queues that same message on every
// connected session; nothing is awaited and nothing is reported back.
class Service {
public:
    // The largest chat text in UTF-8 bytes: its 16-bit count and the frame's 16-bit length both must fit.
    static constexpr std::size_t maxChatBytes = 65533;

    static Service& gI();

    void useSkill(std::int32_t skill);
    void changeZone(std::int32_t zone);
    void goMap(std::int32_t map);
    void delData();
    void useItem(std::int32_t item);
    // Invalid UTF-8 sequences become U+FFFD; a longer text is then cut at a character boundary to
    // maxChatBytes.
    void chat(std::string_view text);

    void sendMessageAllClient(const std::shared_ptr<const Message>& message);

private:
    Service() = default;
    void sendByteCommand(std::int32_t command, std::int32_t value);
};
