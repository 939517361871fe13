#pragma once

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The tests' own HTTPS server (https_server.py) on a free port of 127.0.0.1, with a certificate made
// for this run, in a folder of its own. The server process is stopped and reaped, and the folder
// removed, with the object.
class HttpsServer {
public:
    struct Reply {
        int status = 200;
        std::string contentType = "text/plain";
        // Sent as the Location header when not empty: with a 3xx status, a redirect.
        std::string location{};
        // After the body, one byte now and then, for ever: the body never ends.
        bool trickle = false;
    };

    HttpsServer();

    // 127.0.0.1:PORT
    std::string host() const;
    std::string url(const std::string& path) const;
    // The PEM file that makes the server's certificate trusted.
    std::filesystem::path certificate() const;

    // Answers every later request for `path` (starting with "/") with these bytes.
    void serve(const std::string& path, const std::string& body, const Reply& reply) const;
    void serve(const std::string& path, const std::string& body) const { serve(path, body, Reply{}); }
    // The paths requested so far, in order.
    std::vector<std::string> requests() const;

private:
    testsupport::ScratchFolder folder;
    std::optional<testsupport::ChildProcess> server;
    int port = 0;
};
