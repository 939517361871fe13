#include "XServer.h"

#include "support/Pipe.h"
#include "support/Wait.h"

#include <stdexcept>

using testsupport::waitFor;

XServer::XServer(int width, int height) {
    testsupport::Pipe pipe;
    testsupport::ChildOptions options = testsupport::helperProgram;
    options.descriptors = {{3, pipe.writeEnd()}};
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                             std::to_string(width) + "x" + std::to_string(height) + "x24",
                                             "-nolisten", "tcp", "-noreset"},
                    options);
    pipe.closeWriteEnd();
    // Xvfb writes the display number once it accepts connections.
    const std::optional<std::string> number = pipe.firstLine(std::chrono::seconds(30));
    if (!number) {
        throw std::runtime_error("Xvfb reported no display number");
    }
    display_ = ":" + *number;
    displayVariable_.emplace("DISPLAY", display_);
}

WindowManager::WindowManager() : openbox_({"openbox", "--sm-disable"}, testsupport::helperProgram) {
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
