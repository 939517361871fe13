/*
 * Gives each test a private temporary folder: the constructor makes it under a unique name,
 * creates data and config folders inside, and points XDG_DATA_HOME and XDG_CONFIG_HOME at them.
 * The destructor removes the whole tree.
 */
#include "ConsoleSandbox.h"

#include "store/CorvaneRMS.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

ConsoleSandbox::ConsoleSandbox() {
    std::string pattern = (fs::temp_directory_path() / "qm-console-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so afterwards pattern holds the real folder
    // name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a sandbox folder");
    }
    folder = pattern;
    fs::create_directories(folder / "data");
    fs::create_directories(folder / "config");
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
}

ConsoleSandbox::~ConsoleSandbox() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

fs::path ConsoleSandbox::storeFolder() const {
    return folder / "data" / CorvaneRMS::storeFolderName;
}

void ConsoleSandbox::writeSettings(const std::string& iniText) const {
    fs::create_directories(folder / "config" / "Orvandel");
    std::ofstream(folder / "config" / "Orvandel" / "Quillmarsh.ini") << iniText;
}
