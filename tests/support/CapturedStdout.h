#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Standard output sent to a temporary file for the object's life, so console lines can be read back.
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

} // namespace testsupport
