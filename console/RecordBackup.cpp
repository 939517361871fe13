#include "console/RecordBackup.h"

#include "store/CorvaneRMS.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A copy's name: "backup-", the local date and time, and a counter of at least three digits for copies
// made within one second; d stands for a digit. Names sort in time order while the clock runs forward.
constexpr std::string_view copyShape = "backup-dddddddd-dddddd-ddd";
constexpr std::string_view copyPrefix = "backup-";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The copy an entry of the store folder belongs to: all of the name of a copy's folder, the part before
// the dot of a record renamed aside. None for every other entry.
std::optional<std::string> copyOf(const std::string& name) {
    if (name.size() < copyShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < copyShape.size(); ++i) {
        if (copyShape[i] == 'd' ? !isDigit(name[i]) : name[i] != copyShape[i]) {
            return std::nullopt;
        }
    }
    std::size_t end = copyShape.size();
    while (end < name.size() && isDigit(name[end])) {
        ++end;
    }
    if (end < name.size() && (name[end] != '.' || end + 1 == name.size())) {
        return std::nullopt;
    }
    return name.substr(0, end);
}

struct StoreContent {
    std::vector<fs::path> records;
    // The entries of each copy, by the copy's name, oldest first.
    std::map<std::string, std::vector<fs::path>> copies;
};

StoreContent listStore(const fs::path& store) {
    StoreContent content;
    std::error_code error;
    for (fs::directory_iterator it(store, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A link to nowhere has no type of its own and goes like a file.
        std::error_code noType;
        if (const auto copy = copyOf(name)) {
            content.copies[*copy].push_back(it->path());
        } else if (!it->is_directory(noType) && !CorvaneRMS::isUnfinishedSave(name)) {
            content.records.push_back(it->path());
        }
    }
    return content;
}

// Counts on past the newest copy of the same second, so that no copy takes another's name.
std::string freshCopyName(const std::map<std::string, std::vector<fs::path>>& copies) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
    const std::string stamp = std::string(copyPrefix) + when + "-";
    int next = 1;
    for (const auto& copy : copies) {
        if (copy.first.starts_with(stamp)) {
            next = std::max(next, std::atoi(copy.first.c_str() + stamp.size()) + 1);
        }
    }
    char counter[16];
    std::snprintf(counter, sizeof counter, "%03d", next);
    return stamp + counter;
}

// The new copy is not among the older ones, so it stays whatever times a clock set wrong gave them.
void dropOldCopies(const std::map<std::string, std::vector<fs::path>>& older) {
    const std::size_t room = RecordBackup::kept - 1;
    std::size_t excess = older.size() > room ? older.size() - room : 0;
    for (auto copy = older.begin(); excess > 0; ++copy, --excess) {
        for (const fs::path& entry : copy->second) {
            std::error_code error;
            fs::remove_all(entry, error);
        }
    }
}

} // namespace

void RecordBackup::keepRecords() {
    const std::optional<fs::path> folderOfRecords = CorvaneRMS::storeFolder();
    if (!folderOfRecords) {
        return;
    }
    const fs::path& store = *folderOfRecords;
    CorvaneRMS::removeUnfinishedSaves();
    const StoreContent content = listStore(store);
    if (content.records.empty()) {
        return;
    }
    const std::string copy = freshCopyName(content.copies);
    const fs::path folder = store / copy;
    // Only the owner may look in, as into the store folder.
    const bool folderMade = ::mkdir(folder.c_str(), 0700) == 0;
    std::size_t moved = 0;
    std::size_t renamed = 0;
    for (const fs::path& record : content.records) {
        const std::string name = record.filename().string();
        if (folderMade && std::rename(record.c_str(), (folder / name).c_str()) == 0) {
            ++moved;
        } else if (std::rename(record.c_str(), (store / (copy + "." + name)).c_str()) == 0) {
            ++renamed;
        }
    }
    if (folderMade && moved == 0) {
        ::rmdir(folder.c_str());
    }
    if (moved + renamed > 0) {
        dropOldCopies(content.copies);
    }
}
