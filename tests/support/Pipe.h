#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace testsupport {

// A pipe from a child process to the test: the child gets the write end, the test reads the other.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int writeEnd() const { return ends[1]; }
    // Once the child holds its copy, so that a child that ends ends the read.
    void closeWriteEnd();
    // The first line the child writes, without its line end; none when the pipe ends or the patience
    // runs out first.
    std::optional<std::string> firstLine(std::chrono::milliseconds patience);

private:
    int ends[2] = {-1, -1};
};

} // namespace testsupport
