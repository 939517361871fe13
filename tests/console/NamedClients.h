#pragma once

#include "support/ChildProcess.h"
#include "support/ProgramCopy.h"

#include <filesystem>
#include <vector>

// Three simulated game clients under the client's file name, started by the test, never by the tool.
class NamedClients {
public:
    explicit NamedClients(const std::filesystem::path& folder);

    // Whether every client has its session key, as its own log says: seen from outside the tool.
    bool allKeyed() const;

    std::vector<int> pids() const;

    // How each client ended: the signal that ended it, 0 for an exit, -1 when it still runs at the
    // deadline.
    std::vector<int> endings();

private:
    testsupport::ProgramCopy program;
    std::vector<std::filesystem::path> logs;
    std::vector<testsupport::ChildProcess> clients;
};
