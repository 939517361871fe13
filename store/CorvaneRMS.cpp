#include "store/CorvaneRMS.h"

#include "platform/ComputerName.h"
#include "platform/UserFolders.h"
#include "store/RecordFiles.h"
#include "text/Utf8.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <utility>

std::string CorvaneRMS::keyPrefix{defaultKeyPrefix};

namespace {

std::atomic<bool> keyBuilt{false};

// A name with a folder part would reach outside the store folder, and a record under the name of an
// unfinished save would go at the next save.
bool isRecordName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && !store::isTemporaryName(name);
}

bool ensureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) {
        return false;
    }
    // The records are the operator's accounts and passwords: only the owner may look in.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

std::optional<std::filesystem::path> CorvaneRMS::storeFolder() {
    auto base = platform::userDataFolder();
    if (!base) {
        return std::nullopt;
    }
    return *base / storeFolderName;
}

void CorvaneRMS::setKeyPrefix(std::string prefix) {
    if (keyBuilt) {
        throw std::logic_error("CorvaneRMS::setKeyPrefix: the store key has already been built");
    }
    keyPrefix = std::move(prefix);
}

const std::optional<std::string>& CorvaneRMS::storeKey() {
    // Built once, so a new computer name takes effect at the next start of the tool.
    static const std::optional<std::string> key = []() -> std::optional<std::string> {
        keyBuilt = true;
        const auto name = platform::computerName();
        if (!name) {
            return std::nullopt;
        }
        return keyPrefix + *name;
    }();
    return key;
}

void CorvaneRMS::SaveData(const std::string& name, const std::string& text) noexcept {
    try {
        const auto folder = storeFolder();
        if (!folder || !isRecordName(name)) {
            return;
        }
        const auto scrambled = EncryptData(Bytes(text.begin(), text.end()));
        if (!scrambled || !ensureFolder(*folder)) {
            return;
        }
        // First, so that on a full disk this save gets the room the leftovers took.
        store::removeLeftoverTemporaries(*folder);
        store::replaceFile(*folder / name, *scrambled);
    } catch (...) {
        // A failed save does nothing further.
    }
}

std::optional<std::string> CorvaneRMS::ReadData(const std::string& name) noexcept {
    try {
        const auto folder = storeFolder();
        if (!folder || !isRecordName(name)) {
            return std::nullopt;
        }
        const auto bytes = store::readWholeFile(*folder / name);
        if (!bytes) {
            return std::nullopt;
        }
        const auto plain = DecryptData(*bytes);
        if (!plain) {
            return std::nullopt;
        }
        return text::toValidUtf8(std::string(plain->begin(), plain->end()));
    } catch (...) {
        return std::nullopt;
    }
}

void CorvaneRMS::DeleteAllData() noexcept {
    try {
        const auto folder = storeFolder();
        if (!folder) {
            return;
        }
        // Each file goes as it is listed, so a listing that fails part way still deletes what came before
        // it; the first failure of either kind ends the walk. Subfolders and what they hold stay.
        std::error_code error;
        for (std::filesystem::directory_iterator entry(*folder, error), end; !error && entry != end;
             entry.increment(error)) {
            // A link to nowhere has no type of its own and goes like a file.
            std::error_code noType;
            if (entry->is_directory(noType)) {
                continue;
            }
            std::filesystem::remove(entry->path(), error);
            if (error) {
                return;
            }
        }
    } catch (...) {
        // A failed delete leaves the files not yet deleted.
    }
}

bool CorvaneRMS::isUnfinishedSave(std::string_view fileName) {
    return store::isTemporaryName(fileName);
}

void CorvaneRMS::removeUnfinishedSaves() noexcept {
    try {
        if (const auto folder = storeFolder()) {
            store::removeLeftoverTemporaries(*folder);
        }
    } catch (...) {
        // What stays goes at the next save.
    }
}

std::optional<CorvaneRMS::Bytes> CorvaneRMS::EncryptData(const Bytes& data) noexcept {
    try {
        const auto& key = storeKey();
        if (!key) {
            return std::nullopt;
        }
        Bytes result(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            result[i] =
                static_cast<std::uint8_t>(data[i] ^ static_cast<std::uint8_t>((*key)[i % key->size()]));
        }
        return result;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<CorvaneRMS::Bytes> CorvaneRMS::DecryptData(const Bytes& data) noexcept {
    return EncryptData(data);
}
