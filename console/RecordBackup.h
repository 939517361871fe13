#pragma once

#include <filesystem>
#include <optional>

// Copies of the record files, made before a failed load deletes them, so that one bad record never
// costs the operator the account list. Each copy is a subfolder of the store folder named by the date
// and time; the delete of the records leaves subfolders alone.
class RecordBackup {
public:
    static constexpr int kept = 10;

    RecordBackup() = delete;

    // Copies every record file into a new subfolder and drops the oldest copies beyond `kept`. Returns
    // the new folder, or none when there was nothing to copy or the copy failed.
    static std::optional<std::filesystem::path> copyRecords();
};
