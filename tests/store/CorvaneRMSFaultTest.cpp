/*
 * Drives CorvaneRMS saves, reads and deletes into failures, then checks that earlier records
 * survive and no stray files remain. Steps that change limits, signal handling or identity, or
 * that must die, run in a child from runForked, so the test process keeps its own state. A save
 * cleans up hidden files named with a dot, a record name, ".tmp-" and six letters or digits, the
 * form unfinished saves take, except folders and files held locked.
 */
#include "FailingListing.h"
#include "StoreSandbox.h"

#include "store/CorvaneRMS.h"
#include "support/DeathAtRename.h"
#include "support/Files.h"
#include "support/Forked.h"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

using RecordFault = StoreSandbox;

// Root may write anywhere, so a root child becomes nobody to meet a folder it cannot write.
void becomeNobodyIfRoot() {
    // Groups are dropped first and the user id last, because after setuid the process can no
    // longer change the rest; any failure exits with 3.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(3);
    }
}

TEST_F(RecordFault, SaveIntoAFolderThatCannotBeWrittenKeepsTheEarlierRecord) {
    CorvaneRMS::SaveData("account", "earlier");
    // Only the folder stands in the way: writing the file in place would get through.
    fs::permissions(record("account"), fs::perms(0666));
    fs::permissions(sandbox.root(), fs::perms(0755));
    fs::permissions(dataHome(), fs::perms(0755));
    fs::permissions(storeFolder(), fs::perms(0555));

    // When the test runs as root, the child switches to nobody so that the folder modes bind it.
    const auto run = testsupport::runForked([] {
        becomeNobodyIfRoot();
        CorvaneRMS::SaveData("account", "later");
    });

    // Write access comes back before the checks, so the folder can be changed and emptied again.
    fs::permissions(storeFolder(), fs::perms(0700));
    // Exit 0 means the failed save returned normally instead of crashing.
    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "earlier");
    EXPECT_EQ(storeEntries(), std::set<std::string>{"account"});
}

TEST_F(RecordFault, FileWhereTheFolderShouldBeMakesSavesAndReadsFailQuietly) {
    fs::create_directories(dataHome());
    // A regular file sits where the store folder belongs.
    writeFile(storeFolder(), "in the way");

    CorvaneRMS::SaveData("account", "text");

    EXPECT_EQ(readFile(storeFolder()), "in the way");
    EXPECT_EQ(CorvaneRMS::ReadData("account"), std::nullopt);
    // Only that file is in the data folder, so the save left nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataHome()), fs::directory_iterator()), 1);
}

TEST_F(RecordFault, SaveFailingHalfWayKeepsTheEarlierRecordAndLeavesNoTemporaryFile) {
    CorvaneRMS::SaveData("account", "earlier");
    const std::string large(64 * 1024, 'x');

    const auto run = testsupport::runForked([&large] {
        // Past the limit, write() fails with EFBIG instead of the process being killed.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is far below the 64 KiB record, so the write stops part way.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CorvaneRMS::SaveData("account", large);
    });

    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "earlier");
    // Only the record remains, so the failed save removed its own temporary file.
    EXPECT_EQ(storeEntries(), std::set<std::string>{"account"});
}

TEST_F(RecordFault, SaveKilledBeforeItsRenameKeepsTheRecordAndTheNextSaveRemovesWhatItLeft) {
    CorvaneRMS::SaveData("account", "earlier");
    const std::string large(64 * 1024, 'x');

    const auto run = testsupport::runForked([&large] {
        // The child is killed with SIGSYS at its next rename, after the temporary file has been
        // written.
        testsupport::dieAtNextRename();
        CorvaneRMS::SaveData("account", large);
    });

    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGSYS) << "wait status " << run.status;
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "earlier");
    // The folder holds the record plus the temporary file the killed save left.
    ASSERT_EQ(storeEntries().size(), 2u) << "the killed save left its whole file behind";

    CorvaneRMS::SaveData("account", "later");

    // The next save removed that temporary file.
    EXPECT_EQ(storeEntries(), std::set<std::string>{"account"});
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "later");
}

TEST_F(RecordFault, SaveRemovesOnlyTheStoresOwnUnfinishedFilesThatNoSaveStillWrites) {
    CorvaneRMS::SaveData("account", "earlier");
    // None of these names fits the pattern: they have five or seven characters after tmp-, an
    // underscore, no leading dot or no record name.
    const std::set<std::string> notTheStores = {
        ".account.tmp-12345", ".account.tmp-1234567", ".account.tmp-Ab_2Cd", "account.tmp-Ab12Cd",
        ".tmp-Ab12Cd",        ".hidden",              "notes.txt",
    };
    for (const std::string& name : notTheStores) {
        writeFile(record(name), "someone else's");
    }
    // A directory that fits the pattern is kept, while a fitting file for another record, size, is
    // removed.
    fs::create_directory(record(".size.tmp-Dir001"));
    writeFile(record(".size.tmp-Ab12Cd"), "left by a save that never ended");
    // Another process's save that is still writing holds its file locked.
    writeFile(record(".account.tmp-Held01"), "being written");
    const int held = ::open(record(".account.tmp-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    // The save leaves alone a temporary file it cannot lock, taking it to be another save still
    // writing.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    CorvaneRMS::SaveData("account", "later");

    ::close(held);
    std::set<std::string> expected = notTheStores;
    expected.insert({"account", ".size.tmp-Dir001", ".account.tmp-Held01"});
    EXPECT_EQ(storeEntries(), expected);
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "later");
}

TEST_F(RecordFault, ListingThatFailsPartWayStillDeletesWhatItListed) {
    for (const char* name : {"serverList", "account", "size"}) {
        CorvaneRMS::SaveData(name, "text");
    }
    fs::create_directories(storeFolder() / "backup");
    // The order is the file system's; it holds while the folder stays as it is.
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(storeFolder())) {
        listed.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(listed.size(), 4u);
    std::set<std::string> expected(listed.begin(), listed.end());
    // The first two listed entries are expected to go, unless one of them is the folder backup.
    for (std::size_t i = 0; i < 2; ++i) {
        if (listed[i] != "backup") {
            expected.erase(listed[i]);
        }
    }

    {
        const FailingListing failing(2);
        CorvaneRMS::DeleteAllData();
    }

    EXPECT_EQ(storeEntries(), expected) << "of the first two entries listed, the files go and a folder stays";
}

TEST_F(RecordFault, NamesThatCannotBeRecordNamesAreRefused) {
    CorvaneRMS::SaveData("account", "a");
    fs::create_directories(storeFolder() / "sub");
    // This file outside the store is scrambled with the store's key, so it would read back as a
    // record if "../outside" reached it.
    writeFile(dataHome() / "outside", scramble("outside", keyWith(CorvaneRMS::defaultKeyPrefix)));

    // A folder part would reach outside the store folder; the last is the name of an unfinished save.
    const std::string names[] = {
        "", ".", "..", "../outside", "sub/record", std::string("acc\0ount", 8), ".account.tmp-Ab12Cd",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        CorvaneRMS::SaveData(name, "escaped");
        EXPECT_EQ(CorvaneRMS::ReadData(name), std::nullopt);
    }

    EXPECT_EQ(storeEntries(), (std::set<std::string>{"account", "sub"}));
    EXPECT_TRUE(fs::is_empty(storeFolder() / "sub"));
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "a");
    EXPECT_EQ(readFile(dataHome() / "outside"), scramble("outside", keyWith(CorvaneRMS::defaultKeyPrefix)));
}

} // namespace
