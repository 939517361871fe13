#include "support/DeathAtRename.h"

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace testsupport {

// Installs a seccomp filter that kills the process at the first rename, renameat or renameat2
// system call and lets every other call through; the filter cannot be removed afterwards.
void dieAtNextRename() {
    constexpr auto load = static_cast<unsigned short>(BPF_LD | BPF_W | BPF_ABS);
    constexpr auto equals = static_cast<unsigned short>(BPF_JMP | BPF_JEQ | BPF_K);
    constexpr auto result = static_cast<unsigned short>(BPF_RET | BPF_K);
    // Each rename call ends the process; every other call goes through.
    sock_filter filter[] = {
        {load, 0, 0, offsetof(seccomp_data, nr)},
        {equals, 3, 0, SYS_rename},
        {equals, 2, 0, SYS_renameat},
        {equals, 1, 0, SYS_renameat2},
        {result, 0, 0, SECCOMP_RET_ALLOW},
        {result, 0, 0, SECCOMP_RET_KILL_PROCESS},
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // No-new-privileges must be set before an unprivileged process may install a filter; on any
    // failure the process aborts instead of going on without the filter.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        std::abort();
    }
}

} // namespace testsupport
