#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// One sim-client program connected to the tool's game port, logging every frame it unscrambles to a file
// of its own. A client still running when the object goes is killed and reaped.
class GameClient {
public:
    // Starts the program; it connects and asks for its key by itself.
    explicit GameClient(std::filesystem::path logFile);
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // The log so far: "key <hex>", then one "<command> <payload hex or ->" per frame.
    std::vector<std::string> logLines() const;
    // Waits for the program to end on its own; its exit code, or none when it did not end in time or
    // ended by a signal.
    std::optional<int> waitForExit();

private:
    std::filesystem::path log;
    pid_t pid = -1;
    bool reaped = false;
};
