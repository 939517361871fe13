#include "console/RecordBackup.h"

#include "store/CorvaneRMS.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names sort in time order: "backup-", the local date and time, and a counter for copies made within
// one second.
constexpr std::string_view prefix = "backup-";

std::vector<fs::path> listCopies(const fs::path& store) {
    std::vector<fs::path> copies;
    std::error_code error;
    for (fs::directory_iterator it(store, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && it->path().filename().string().starts_with(prefix)) {
            copies.push_back(it->path());
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Counts on past the newest copy of the same second, so a new copy always sorts last.
fs::path freshFolder(const fs::path& store) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
    const std::string stamp = std::string(prefix) + when + "-";
    int next = 1;
    for (const fs::path& copy : listCopies(store)) {
        const std::string name = copy.filename().string();
        if (name.starts_with(stamp)) {
            next = std::max(next, std::atoi(name.c_str() + stamp.size()) + 1);
        }
    }
    char counter[16];
    std::snprintf(counter, sizeof counter, "%03d", next);
    return store / (stamp + counter);
}

void dropOldCopies(const fs::path& store) {
    const std::vector<fs::path> copies = listCopies(store);
    std::error_code error;
    for (std::size_t i = 0; i + RecordBackup::kept < copies.size(); ++i) {
        fs::remove_all(copies[i], error);
    }
}

} // namespace

std::optional<fs::path> RecordBackup::copyRecords() {
    const std::optional<fs::path> folderOfRecords = CorvaneRMS::storeFolder();
    if (!folderOfRecords) {
        return std::nullopt;
    }
    const fs::path& store = *folderOfRecords;
    std::vector<fs::path> records;
    std::error_code error;
    for (fs::directory_iterator it(store, error), end; !error && it != end; it.increment(error)) {
        // Names that start with a dot are the store's unfinished saves.
        if (it->is_regular_file(error) && !it->path().filename().string().starts_with('.')) {
            records.push_back(it->path());
        }
    }
    if (records.empty()) {
        return std::nullopt;
    }
    const fs::path folder = freshFolder(store);
    if (!fs::create_directory(folder, error)) {
        return std::nullopt;
    }
    fs::permissions(folder, fs::perms::owner_all, error);
    for (const fs::path& record : records) {
        if (!fs::copy_file(record, folder / record.filename(), error)) {
            return std::nullopt;
        }
    }
    dropOldCopies(store);
    return folder;
}
