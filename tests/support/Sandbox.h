#pragma once

#include "support/EnvGuard.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <string>

namespace testsupport {

// A scratch folder for the object's life, with XDG_DATA_HOME and XDG_CONFIG_HOME pointing into it. The
// two folders themselves are not made, so a first save must make them; everything goes with the
// object, and the variables are put back.
class Sandbox {
public:
    Sandbox();

    const std::filesystem::path& root() const { return folder.path(); }
    std::filesystem::path dataHome() const { return root() / "data"; }
    std::filesystem::path configHome() const { return root() / "config"; }
    // Where the tool keeps its records.
    std::filesystem::path storeFolder() const { return dataHome() / "Orvandel_Quillmarsh"; }
    // Writes the tool's settings file with the given INI text.
    void writeSettings(const std::string& iniText) const;

private:
    ScratchFolder folder;
    EnvGuard variables;
};

} // namespace testsupport
