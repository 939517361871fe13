#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Named text records, each kept as one scrambled file in the store folder of the current user. Texts are
// UTF-8. Nothing is thrown: a save or delete that fails does nothing, a read that fails gives none.
class CorvaneRMS {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Default of the setting store/keyPrefix. Every copy that is to read the same records needs the
    // same prefix.
    static constexpr std::string_view defaultKeyPrefix = "OrvandelQmk";
    static constexpr std::string_view storeFolderName = "Orvandel_Quillmarsh";

    CorvaneRMS() = delete;

    // The key is built at the first save or read and kept for the process; setting the prefix after that
    // throws std::logic_error.
    static void setKeyPrefix(std::string prefix);

    static void SaveData(const std::string& name, const std::string& text) noexcept;
    static std::optional<std::string> ReadData(const std::string& name) noexcept;
    static void DeleteAllData() noexcept;

    // The folder of the current user's records; none when the user has no data folder.
    static std::optional<std::filesystem::path> storeFolder();

    // A save writes its text into a file of its own and renames that over the record. The file of a save
    // that never finished (the process ended first) holds no record; the next save removes it.
    static bool isUnfinishedSave(std::string_view fileName);
    static void removeUnfinishedSaves() noexcept;

    // Repeating-key XOR with the store key; the two are the same operation. None when the key cannot be
    // built.
    static std::optional<Bytes> EncryptData(const Bytes& data) noexcept;
    static std::optional<Bytes> DecryptData(const Bytes& data) noexcept;

private:
    static const std::optional<std::string>& storeKey();

    static std::string keyPrefix;
};
