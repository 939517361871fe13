#include "HttpsServer.h"

#include "support/Files.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Making the key and the certificate comes first, and a loaded machine may be slow at it.
constexpr auto startPatience = std::chrono::seconds(30);

// The first line the server prints, within the patience; empty when it does not come.
std::string firstLine(int descriptor) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + startPatience;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{descriptor, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        char buffer[64];
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got <= 0) {
            return {};
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

HttpsServer::HttpsServer() {
    fs::create_directories(folder.path() / "www");

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for the HTTPS server");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string python = QM_PYTHON;
    std::string script = QM_HTTPS_SERVER_SCRIPT;
    std::string where = folder.path().string();
    char* argv[] = {python.data(), script.data(), where.data(), nullptr};
    const int spawned = ::posix_spawn(&pid, python.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    const std::string line = spawned == 0 ? firstLine(out[0]) : "";
    ::close(out[0]);
    port = line.empty() ? 0 : std::atoi(line.c_str());
    if (spawned != 0) {
        pid = -1;
    }
    if (port <= 0) {
        stop();
        throw std::runtime_error("the HTTPS server did not start");
    }
}

HttpsServer::~HttpsServer() {
    stop();
}

void HttpsServer::stop() {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
}

std::string HttpsServer::host() const {
    return "127.0.0.1:" + std::to_string(port);
}

std::string HttpsServer::url(const std::string& path) const {
    return "https://" + host() + path;
}

fs::path HttpsServer::certificate() const {
    return folder.path() / "cert.pem";
}

void HttpsServer::serve(const std::string& path, const std::string& body, const Reply& reply) const {
    const fs::path page = folder.path() / "www" / path.substr(1);
    fs::create_directories(page.parent_path());
    testsupport::writeFile(page, body);
    std::ofstream meta(page.string() + ".meta");
    meta << "status " << reply.status << "\ntype " << reply.contentType << "\n";
    if (reply.trickle) {
        meta << "trickle\n";
    }
}

std::vector<std::string> HttpsServer::requests() const {
    return testsupport::fileLines(folder.path() / "requests.log");
}
