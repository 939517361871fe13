#include "support/Forked.h"
#include "support/Wait.h"

#include "platform/ClosingSignals.h"
#include "platform/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Which of the standard signals (1 to 31) the process blocks, ignores and catches, as masks from
// /proc/PID/status. The C library's own real-time signals above them are left out: its posix_spawn
// ignores them in every child.
std::string signalHandling(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string lines;
    for (std::string line; std::getline(status, line);) {
        for (const char* name : {"SigBlk:", "SigIgn:", "SigCgt:"}) {
            if (line.starts_with(name)) {
                const unsigned long long mask = std::stoull(line.substr(std::string(name).size()), nullptr, 16);
                lines += std::string(name) + " " + std::to_string(mask & 0x7fffffffULL) + "\n";
            }
        }
    }
    return lines;
}

std::string openDescriptors(int pid) {
    std::vector<int> numbers;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        numbers.push_back(std::stoi(entry.path().filename().string()));
    }
    std::sort(numbers.begin(), numbers.end());
    std::string text = "descriptors";
    for (const int number : numbers) {
        text += " " + std::to_string(number);
    }
    return text + "\n";
}

constexpr const char* expected = "SigBlk: 0\nSigIgn: 0\nSigCgt: 0\ndescriptors 0 1 2\n";

// A game client must end on SIGTERM and Ctrl+C like any program, and must not hold the listener or
// the tool's signal pipe after the tool has gone, whatever the tool itself does with them.
TEST(ProgramStart, TheProgramTakesEverySignalByDefaultAndGetsOnlyDescriptorsZeroToTwo) {
    // In a child, since the signal handling set up here would otherwise stay with this test program.
    const auto run = testsupport::runForked([] {
        static_cast<void>(platform::catchClosingSignals());
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        ::signal(SIGPIPE, SIG_IGN);
        const int inherited = ::dup(STDIN_FILENO);
        const std::optional<int> pid = platform::startProgram("sleep", "30");
        if (!pid) {
            return;
        }
        // The program's loader opens files of its own for a moment after the start; a descriptor that
        // came from here stays.
        std::string seen;
        static_cast<void>(testsupport::waitFor([&] {
            seen = signalHandling(*pid) + openDescriptors(*pid);
            return seen == expected;
        }));
        std::fputs(seen.c_str(), stdout);
        // The program holds the same output, and its reader waits for every writer to end.
        static_cast<void>(platform::killProcess(*pid));
        static_cast<void>(testsupport::waitFor([&] { return platform::processHasExited(*pid); }));
        ::close(inherited);
    });

    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
    EXPECT_EQ(run.output, expected);
}

} // namespace
