#pragma once

// Allocations that fail on purpose. A program that links this gets a global operator new that passes
// every allocation on, except the one a live FailingAllocation picks, which throws std::bad_alloc in
// whichever thread makes it.
namespace testsupport {

class FailingAllocation {
public:
    // The n-th allocation from now fails; 1 is the next one.
    explicit FailingAllocation(long n);
    // Whatever has not failed by then, no longer will.
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    bool happened() const;
};

} // namespace testsupport
