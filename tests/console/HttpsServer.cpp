/*
 * Starts the Python HTTPS server as a child process on a scratch folder and reads the port it
 * prints. Answers are configured by files in that folder: each path gets a body file under www and
 * a sibling .meta file with status, type, optional location and trickle. The certificate and the
 * request log are read from the same folder.
 */
#include "HttpsServer.h"

#include "support/Files.h"
#include "support/Pipe.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

HttpsServer::HttpsServer() {
    fs::create_directories(folder.path() / "www");
    testsupport::Pipe out;
    server.emplace(std::vector<std::string>{QM_PYTHON, QM_HTTPS_SERVER_SCRIPT, folder.path().string()},
                   testsupport::ChildOptions{.descriptors = {{STDOUT_FILENO, out.writeEnd()}}});
    // The parent's copy of the write end is closed, so a server that exits without printing leaves
    // no writer keeping the read open.
    out.closeWriteEnd();
    // The server prints its port first, after making the key and the certificate, at which a loaded
    // machine may be slow.
    const std::optional<std::string> line = out.firstLine(std::chrono::seconds(30));
    port = line ? std::atoi(line->c_str()) : 0;
    if (port <= 0) {
        throw std::runtime_error("the HTTPS server did not start");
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
    // substr(1) drops the leading slash; an absolute path would replace the www folder instead of
    // joining under it.
    const fs::path page = folder.path() / "www" / path.substr(1);
    fs::create_directories(page.parent_path());
    testsupport::writeFile(page, body);
    std::ofstream meta(page.string() + ".meta");
    meta << "status " << reply.status << "\ntype " << reply.contentType << "\n";
    if (!reply.location.empty()) {
        meta << "location " << reply.location << "\n";
    }
    if (reply.trickle) {
        meta << "trickle\n";
    }
}

std::vector<std::string> HttpsServer::requests() const {
    return testsupport::fileLines(folder.path() / "requests.log");
}
