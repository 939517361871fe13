#include "NamedClients.h"

#include "support/Files.h"

#include <algorithm>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

NamedClients::NamedClients(const fs::path& folder)
    : program(testsupport::simClientPath(), folder / "Jorra V2.4.3 Brenwick.exe") {
    for (int i = 0; i < 3; ++i) {
        logs.push_back(folder / ("client" + std::to_string(i) + ".log"));
        clients.push_back(testsupport::startSimClient(
            {{"QM_SIM_LOG", logs.back().string()}, {"QM_SIM_CONNECT_TIMEOUT_MS", "30000"}}, {},
            program.path()));
    }
}

bool NamedClients::allKeyed() const {
    return std::all_of(logs.begin(), logs.end(), [](const fs::path& log) {
        const std::vector<std::string> lines = testsupport::fileLines(log);
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.starts_with("key "); });
    });
}

std::vector<int> NamedClients::pids() const {
    std::vector<int> result;
    for (const testsupport::ChildProcess& client : clients) {
        result.push_back(client.pid());
    }
    return result;
}

std::vector<int> NamedClients::endings() {
    std::vector<int> result;
    for (testsupport::ChildProcess& client : clients) {
        const std::optional<int> status = client.waitForExit();
        result.push_back(!status ? -1 : WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    }
    return result;
}
