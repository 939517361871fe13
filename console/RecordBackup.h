#pragma once

// Keeps the records of a failed load before the load starts afresh, so that one bad record never costs
// the operator the account list. The record files move (a rename needs no free space) into a new
// subfolder of the store folder named "backup-", the date and time and a counter; where that folder
// cannot be made, each is renamed in the store folder to that name, a dot and its own name. Either way
// that is one copy, and the newest `kept` copies stay. A file that can be neither moved nor renamed stays
// a record: nothing leaves the store folder without being kept.
class RecordBackup {
public:
    static constexpr int kept = 10;

    RecordBackup() = delete;

    // Keeps every file of the store folder except the copies and the store's unfinished saves, which
    // are removed.
    static void keepRecords();
};
