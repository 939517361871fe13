#include "XServer.h"

#include "support/Wait.h"

#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

using testsupport::waitFor;

namespace {

class Pipe {
public:
    Pipe() {
        if (::pipe2(ends_, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        ::close(ends_[0]);
        closeWriteEnd();
    }

    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    // Once the server holds its copy, so that a server that dies ends the read.
    void closeWriteEnd() const {
        if (ends_[1] >= 0) {
            ::close(ends_[1]);
            ends_[1] = -1;
        }
    }

private:
    mutable int ends_[2];
};

// The display number that Xvfb writes to its -displayfd once it accepts connections.
std::string readDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        if (::read(fd, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return number;
        }
        number += c;
    }
    throw std::runtime_error("Xvfb reported no display number");
}

} // namespace

XServer::XServer(int width, int height) {
    const Pipe pipe;
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                 "tcp", "-noreset"},
        pipe.writeEnd());
    pipe.closeWriteEnd();
    display_ = ":" + readDisplayNumber(pipe.readEnd());
    displayVariable_.emplace("DISPLAY", display_);
}

WindowManager::WindowManager() : openbox_({"openbox", "--sm-disable"}) {
    const bool managed = waitFor(
        [this] {
            const auto probe = probes_.createWindow(200, 100);
            const bool framed = waitFor([&] { return probes_.isFramed(probe); }, std::chrono::seconds(1));
            probes_.destroyWindow(probe);
            return framed;
        },
        std::chrono::seconds(30));
    if (!managed) {
        throw std::runtime_error("openbox never framed a window");
    }
}
