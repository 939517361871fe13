#pragma once

#include "network/Bytes.h"
#include "network/SessionAcceptHandler.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

using namespace std::chrono_literals;

// Polls the predicate until it holds or the deadline passes; returns its last answer.
bool waitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = 10s);

// Standard output sent to a temporary file for the fixture's life, so console lines can be read back.
class CapturedStdout {
public:
    CapturedStdout();
    ~CapturedStdout();
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    std::string text() const;
    std::vector<std::string> lines() const;

private:
    int savedStdout;
    std::string path;
};

// How many threads of this process carry the name.
int threadsNamed(const std::string& name);

// How many descriptors this process has open.
int openDescriptors();

// The accept handler the tool registers: its own set-up and disconnect callbacks.
std::shared_ptr<SessionAcceptHandler> toolAcceptHandler();

// A loopback port that nothing listens on right now.
int freePort();

ByteArray bytes(std::initializer_list<int> values);
ByteArray asBytes(const std::string& text);

// Reads exactly n bytes from a descriptor, failing the test after the deadline.
std::vector<std::uint8_t> readExactly(int fd, std::size_t n, std::chrono::milliseconds timeout = 10s);
void writeAll(int fd, const std::vector<std::uint8_t>& data);

} // namespace testsupport
