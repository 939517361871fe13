#include "FailingAllocation.h"

#include "support/NextCall.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

namespace {

// Allocations left until the failure; zero or less when none is armed.
std::atomic<long> countdown{0};
std::atomic<bool> failed{false};
// The thread whose allocations count; none: every thread's. Made on first use: every allocation reads
// it, also those of other files' static initialisers, which may run before this file's.
std::atomic<std::thread::id>& counting() {
    static std::atomic<std::thread::id> only;
    return only;
}

// The operator new this one stands in front of: the standard library's, or a sanitizer's.
void* nextNew(std::size_t size) {
    static const auto next = testsupport::nextCall<void* (*)(std::size_t)>("_Znwm");
    return next(size);
}

} // namespace

void* operator new(std::size_t size) {
    const std::thread::id only = counting();
    if (countdown.load(std::memory_order_relaxed) > 0 &&
        (only == std::thread::id() || only == std::this_thread::get_id()) && countdown.fetch_sub(1) == 1) {
        failed = true;
        throw std::bad_alloc();
    }
    return nextNew(size);
}

namespace testsupport {

FailingAllocation::FailingAllocation(long n, Counted counted) {
    failed = false;
    counting() = counted == Counted::inThisThread ? std::this_thread::get_id() : std::thread::id();
    countdown = n;
}

FailingAllocation::~FailingAllocation() {
    countdown = 0;
}

bool FailingAllocation::happened() const {
    return failed;
}

} // namespace testsupport
