#pragma once

#include "support/EnvGuard.h"

#include <filesystem>

namespace testsupport {

// A fresh temporary folder for the object's life, with XDG_DATA_HOME and XDG_CONFIG_HOME pointing into
// it. The two folders themselves are not made, so a first save must make them; everything goes with
// the object, and the variables are put back.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return folder; }
    std::filesystem::path dataHome() const { return folder / "data"; }
    std::filesystem::path configHome() const { return folder / "config"; }

private:
    static std::filesystem::path makeFolder();

    std::filesystem::path folder;
    EnvGuard variables;
};

} // namespace testsupport
