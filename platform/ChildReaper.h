#pragma once

#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Reaps the children that startProgram starts, each as soon as it ends, whoever ends it. One thread
// waits on a process descriptor per child, so nothing polls while the children run; it never waits
// for a process it did not start, so other owners of child processes keep theirs.
class ChildReaper {
public:
    static ChildReaper& instance();

    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;
    ~ChildReaper();

    void watch(int pid);

private:
    struct Child {
        int pid;
        int descriptor; // -1 where the kernel gives none: then the child is looked at periodically
    };

    ChildReaper();
    void run();
    void reapEnded();
    void wake();

    std::mutex mutex_;
    std::vector<Child> children_;
    bool stopping_ = false;
    int wakeDescriptor_;
    std::thread thread_;
};

} // namespace platform
