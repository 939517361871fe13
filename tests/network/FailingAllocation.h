#pragma once

// Allocations that fail on purpose. A program that links this gets a global operator new that passes
// every allocation on, except the one a live FailingAllocation picks, which throws std::bad_alloc.
namespace testsupport {

class FailingAllocation {
public:
    enum class Counted { inThisThread, inEveryThread };

    // The n-th allocation from now fails, 1 being the next one; only this thread's are counted, unless
    // the failure is meant for another thread.
    explicit FailingAllocation(long n, Counted counted = Counted::inThisThread);
    // Whatever has not failed by then, no longer will.
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    bool happened() const;
};

} // namespace testsupport
