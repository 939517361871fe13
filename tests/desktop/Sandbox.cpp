#include "Sandbox.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "qm-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

WorkingFolder::WorkingFolder() : previous_(fs::current_path()) {
    fs::current_path(folder_.path());
}

WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

ProgramCopy::ProgramCopy(const fs::path& program, fs::path copy, bool executable) : path_(std::move(copy)) {
    fs::copy_file(program, path_, fs::copy_options::overwrite_existing);
    fs::permissions(path_,
                    executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

ProgramCopy::~ProgramCopy() {
    std::error_code ignored;
    fs::remove(path_, ignored);
}

std::vector<std::string> fileLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

fs::path testProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}
