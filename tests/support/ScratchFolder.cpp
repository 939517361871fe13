#include "support/ScratchFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace testsupport {

// Makes a fresh folder under the temporary folder with mkdtemp and removes it with everything
// inside on destruction; WorkingFolder also switches the working folder into it for its lifetime.
ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "qm-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// previous is declared before folder, so the old working folder is read before the scratch folder
// exists.
WorkingFolder::WorkingFolder() : previous(fs::current_path()) {
    fs::current_path(folder.path());
}

WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    // Runs before the folder member is destroyed, so the process leaves the folder before it is
    // removed.
    fs::current_path(previous, ignored);
}

} // namespace testsupport
