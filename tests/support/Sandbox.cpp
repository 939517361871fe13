#include "support/Sandbox.h"

#include "support/Files.h"

namespace testsupport {

// The folder member is made before the variables, so dataHome() and configHome() already have a
// root here; variables are put back before the folder is removed.
Sandbox::Sandbox()
    : variables({{"XDG_DATA_HOME", dataHome().string()}, {"XDG_CONFIG_HOME", configHome().string()}}) {}

void Sandbox::writeSettings(const std::string& iniText) const {
    // The Orvandel folder must exist before the settings file can be written into it.
    std::filesystem::create_directories(configHome() / "Orvandel");
    writeFile(configHome() / "Orvandel" / "Quillmarsh.ini", iniText);
}

} // namespace testsupport
