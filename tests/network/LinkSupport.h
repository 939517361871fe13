#pragma once

#include "network/Bytes.h"
#include "network/ISession.h"
#include "support/CapturedStdout.h"
#include "support/LoopbackPort.h"
#include "support/Wait.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the link tests share beyond the common support: threads, descriptors and sessions of this process,
// and raw bytes on a descriptor.
namespace testsupport {

// How many threads of this process carry the name.
int threadsNamed(const std::string& name);

// How many descriptors this process has open.
int openDescriptors();

// The sessions the session manager lists now, and how many.
std::vector<std::shared_ptr<ISession>> sessionsNow();
std::size_t sessionCount();

ByteArray bytes(std::initializer_list<int> values);
ByteArray asBytes(const std::string& text);

// Reads exactly n bytes from a descriptor, failing the test after the deadline.
std::vector<std::uint8_t> readExactly(int fd, std::size_t n, std::chrono::milliseconds timeout = 10s);
void writeAll(int fd, const std::vector<std::uint8_t>& data);

} // namespace testsupport
