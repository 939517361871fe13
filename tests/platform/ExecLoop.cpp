// Runs its own program again, with the same arguments, until it is killed: a process that is amid an
// exec a good part of its time, as a client is for a moment when it starts.
#include <unistd.h>

int main(int, char** argv) {
    ::execv("/proc/self/exe", argv);
    return 1;
}
