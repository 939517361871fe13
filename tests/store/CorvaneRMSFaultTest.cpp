#include "FailingListing.h"
#include "StoreSandbox.h"

#include "store/CorvaneRMS.h"
#include "support/Files.h"
#include "support/Forked.h"

#include <algorithm>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

using RecordFault = StoreSandbox;

// Root may write anywhere, so a root child becomes nobody to meet a folder it cannot write.
void becomeNobodyIfRoot() {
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

    const auto run = testsupport::runForked([] {
        becomeNobodyIfRoot();
        CorvaneRMS::SaveData("account", "later");
    });

    fs::permissions(storeFolder(), fs::perms(0700));
    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "earlier");
    EXPECT_EQ(storeEntries(), std::set<std::string>{"account"});
}

TEST_F(RecordFault, FileWhereTheFolderShouldBeMakesSavesAndReadsFailQuietly) {
    fs::create_directories(dataHome());
    writeFile(storeFolder(), "in the way");

    CorvaneRMS::SaveData("account", "text");

    EXPECT_EQ(readFile(storeFolder()), "in the way");
    EXPECT_EQ(CorvaneRMS::ReadData("account"), std::nullopt);
    EXPECT_EQ(std::distance(fs::directory_iterator(dataHome()), fs::directory_iterator()), 1);
}

TEST_F(RecordFault, SaveFailingHalfWayKeepsTheEarlierRecordAndLeavesNoTemporaryFile) {
    CorvaneRMS::SaveData("account", "earlier");
    const std::string large(64 * 1024, 'x');

    const auto run = testsupport::runForked([&large] {
        // Past the limit, write() fails with EFBIG instead of the process being killed.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CorvaneRMS::SaveData("account", large);
    });

    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "earlier");
    EXPECT_EQ(storeEntries(), std::set<std::string>{"account"});
}

TEST_F(RecordFault, ListingThatFailsPartWayStillDeletesWhatItListed) {
    for (const char* name : {"serverList", "account", "size"}) {
        CorvaneRMS::SaveData(name, "text");
    }
    fs::create_directories(storeFolder() / "backup");
    // The listing order is the file system's (the folder comes first on some), so the listing fails
    // right after the first file, wherever that is.
    const std::vector<fs::path> listing(fs::directory_iterator(storeFolder()), fs::directory_iterator{});
    const auto firstFile = std::find_if(listing.begin(), listing.end(),
                                        [](const fs::path& entry) { return !fs::is_directory(entry); });
    ASSERT_NE(firstFile, listing.end());
    std::set<std::string> expected = storeEntries();
    expected.erase(firstFile->filename());

    {
        const FailingListing failing(static_cast<std::size_t>(firstFile - listing.begin()) + 1);
        CorvaneRMS::DeleteAllData();
    }

    EXPECT_EQ(storeEntries(), expected) << "the first file listed is deleted, the folder and the rest kept";
}

TEST_F(RecordFault, NamesWithAFolderPartAreRefused) {
    CorvaneRMS::SaveData("account", "a");
    fs::create_directories(storeFolder() / "sub");
    writeFile(dataHome() / "outside", scramble("outside", keyWith(CorvaneRMS::defaultKeyPrefix)));

    const std::string names[] = {"", ".", "..", "../outside", "sub/record", std::string("acc\0ount", 8)};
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
