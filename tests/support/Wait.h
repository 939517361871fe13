#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

using namespace std::chrono_literals;

// Polls the predicate until it holds or the deadline passes; returns its last answer.
bool waitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = 20s);

// Waits until the descriptor is ready for the poll events; false when the deadline passes first.
bool waitForDescriptor(int fd, short events, std::chrono::steady_clock::time_point deadline);

} // namespace testsupport
