#pragma once

#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

// Each test gets a data folder of its own, in a sandbox that is removed afterwards.
class StoreSandbox : public ::testing::Test {
protected:
    // Not created by the fixture, so the first save must create it and the store folder inside.
    std::filesystem::path dataHome() const { return sandbox.dataHome(); }
    std::filesystem::path storeFolder() const { return sandbox.storeFolder(); }
    std::filesystem::path record(const std::string& name) const { return storeFolder() / name; }
    // Names directly inside the store folder.
    std::set<std::string> storeEntries() const;

    // The store key of this machine under the given prefix.
    static std::string keyWith(std::string_view prefix);
    static std::string scramble(const std::string& bytes, const std::string& key);

    testsupport::Sandbox sandbox;
};
