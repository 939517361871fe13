#include "support/ProgramCopy.h"

namespace fs = std::filesystem;

namespace testsupport {

// Copies the program over any file of that name, then sets owner-only permissions: read, write and
// execute, or read and write alone.
ProgramCopy::ProgramCopy(const fs::path& program, fs::path copy, bool executable) : copied(std::move(copy)) {
    fs::copy_file(program, copied, fs::copy_options::overwrite_existing);
    fs::permissions(copied,
                    executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

ProgramCopy::~ProgramCopy() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the copy is already gone.
    fs::remove(copied, ignored);
}

fs::path testProgramFolder() {
    // Follows the /proc/self/exe link, so this works on Linux only.
    return fs::read_symlink("/proc/self/exe").parent_path();
}

} // namespace testsupport
