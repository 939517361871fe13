#pragma once

#include <filesystem>
#include <string>

// A fresh folder for one test, with the user's data and settings folders pointed into it, removed
// afterwards.
class ConsoleSandbox {
public:
    ConsoleSandbox();
    ~ConsoleSandbox();
    ConsoleSandbox(const ConsoleSandbox&) = delete;
    ConsoleSandbox& operator=(const ConsoleSandbox&) = delete;

    const std::filesystem::path& root() const { return folder; }
    std::filesystem::path storeFolder() const;
    // Writes the tool's settings file with the given INI text.
    void writeSettings(const std::string& iniText) const;

private:
    std::filesystem::path folder;
};
