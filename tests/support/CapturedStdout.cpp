#include "support/CapturedStdout.h"

#include "support/Files.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

// Points file descriptor 1 at a temporary file and reads it back on request, so only output
// through that descriptor is caught.
CapturedStdout::CapturedStdout() {
    char name[] = "/tmp/qm-stdout-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        throw std::runtime_error("cannot make a file for standard output");
    }
    path = name;
    // Flushed first, so text buffered before the capture goes to the real standard output and not
    // into the file.
    std::fflush(stdout);
    savedStdout = ::dup(STDOUT_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
}

CapturedStdout::~CapturedStdout() {
    std::fflush(stdout);
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);
    ::unlink(path.c_str());
}

std::string CapturedStdout::text() const {
    // Flushes so that text still in the stdio buffer is in the file before it is read.
    std::fflush(stdout);
    return readFile(path);
}

std::vector<std::string> CapturedStdout::lines() const {
    std::fflush(stdout);
    return fileLines(path);
}

} // namespace testsupport
