/*
 * Tests for how the console tool starts and closes: Form1_Load retrying a failing load, setting
 * the stored records aside into backup copies, the listener on the game port, and a close that
 * kills the clients. The Lifecycle fixture points the settings at an address where nothing
 * answers, while LoadWithServer points them at a local HTTPS server that serves a server list.
 * Each case writes records through CorvaneRMS, runs the window, then checks the store folder, the
 * widgets, the shown message boxes and whether anything listens on the game port. Some cases run
 * part of their work in a forked or death-test child and pass state to it through environment
 * variables and the sandbox folder.
 */
#include "FullDisk.h"
#include "HttpsServer.h"
#include "KillLog.h"
#include "LinkSupport.h"
#include "NamedClients.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/DeathAtRename.h"
#include "support/Files.h"
#include "support/Forked.h"
#include "support/LoopbackPort.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include "console/AccountTableModel.h"
#include "console/MessageBox.h"
#include "console/Quillmarsh.h"
#include "console/RecordBackup.h"
#include "console/Settings.h"
#include "network/ISession.h"
#include "store/CorvaneRMS.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The death test below matches this number inside its expected message, so both must change
// together.
constexpr int gamePort = 2002;

// Nothing answers on this address, so a download fails at once instead of waiting on a name lookup.
constexpr const char* deadServerSettings = "[serverList]\nhost=127.0.0.1:1\n";

// Counts only directories directly in the store folder, which the tests treat as backup copies;
// with the error_code overload a missing folder yields an end iterator and so a count of 0 instead
// of an exception.
int backupCount(const testsupport::Sandbox& sandbox) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(sandbox.storeFolder(), error)) {
        count += entry.is_directory() ? 1 : 0;
    }
    return count;
}

// A window whose map-name step always fails, so that every run of the load fails.
class FailingWindow : public Quillmarsh {
public:
    // Incremented before the throw, so a run counts even though it fails; compared with
    // loadAttempts it shows that no run happens beyond the third.
    int mapRuns = 0;

    void loadMapNames() override {
        ++mapRuns;
        throw std::runtime_error("map names could not be filled");
    }
};

class Lifecycle : public ::testing::Test {
protected:
    // The settings file is written and then read and installed, in that order; installing first
    // would leave the tool with whatever settings it read before.
    void SetUp() override {
        sandbox.writeSettings(deadServerSettings);
        Settings::install(Settings::read());
    }

    testsupport::Sandbox sandbox;
};

} // namespace

TEST_F(Lifecycle, EveryRunFailingDeletesTheRecordsThreeTimesAndNeverListens) {
    CorvaneRMS::SaveData("serverList", "Alpha:1:2");
    CorvaneRMS::SaveData("account", "an|pw|Alpha|note");
    CorvaneRMS::SaveData("size", "800|600");

    FailingWindow window;
    window.Form1_Load();

    // loadAttempts counts failed runs: it is 0 after a clean load, 1 when one failure is followed
    // by a good run, and 3 here when all three fail.
    EXPECT_EQ(window.loadAttempts, 3);
    EXPECT_EQ(window.mapRuns, 3) << "no fourth run";
    // A load that gives up still leaves the tool marked running, and without a good run no
    // listener is opened.
    EXPECT_TRUE(Quillmarsh::isRunning);
    for (const char* record : {"serverList", "account", "size"}) {
        EXPECT_FALSE(CorvaneRMS::ReadData(record)) << record;
    }
    EXPECT_EQ(backupCount(sandbox), 1) << "only the first run had records to keep";
    EXPECT_FALSE(testsupport::somethingListensOn(gamePort));
}

TEST_F(Lifecycle, AnotherListenerOnTheGamePortEndsTheToolBeforeTheWindowShows) {
    // The threadsafe style runs this whole case again in a fresh child, so everything before
    // EXPECT_EXIT runs twice.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child ends without cleaning up, so its own sandbox goes inside this one.
    ::setenv("TMPDIR", sandbox.root().c_str(), 1);
    CorvaneRMS::SaveData("serverList", "");
    // SOCK_CLOEXEC keeps this descriptor out of the re-executed child, so only the parent holds
    // the port.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets the bind succeed even when an earlier run left the port in a waiting
    // state.
    const int on = 1;
    ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(gamePort);
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The case runs again in the child, where the parent already holds the port.
    const bool holding = ::bind(holder, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0 &&
                         ::listen(holder, 1) == 0;

    // Routing stdout into stderr lets the expected message match whichever stream the tool writes
    // it to; reaching the fputs and exit code 3 means the window showed, which fails the check.
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            Quillmarsh window;
            window.show();
            std::fputs("window shown\n", stderr);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "Error initializing server at port 2002");
    // Only the parent reaches this line, because the child leaves inside EXPECT_EXIT; in the child
    // the bind fails, since the parent already holds the port.
    EXPECT_TRUE(holding);
    ::close(holder);
}

namespace {

// The second line has two fields where the first has four, and the tests use it as the record that
// makes a load fail.
const char* const badAccounts = "an|pw|Alpha|one\ncy|pu";

void saveRecordsWithBadAccounts() {
    CorvaneRMS::SaveData("serverList", "Alpha:1:2");
    CorvaneRMS::SaveData("account", badAccounts);
    CorvaneRMS::SaveData("size", "800|600");
}

// The files at any depth of the store folder that hold exactly these bytes, relative to it.
std::vector<fs::path> filesHolding(const fs::path& store, const std::string& bytes) {
    std::vector<fs::path> found;
    // Without an error_code this iterator throws if the store folder is missing, so the cases call
    // it only after records were saved.
    for (const auto& entry : fs::recursive_directory_iterator(store)) {
        if (entry.is_regular_file() && testsupport::readFile(entry.path()) == bytes) {
            // Relative paths give a top-level file an empty parent_path, which is what separates a
            // file set aside beside the records from one inside a backup folder.
            found.push_back(entry.path().lexically_relative(store));
        }
    }
    return found;
}

// Hidden temporary files count too, so an unfinished save's file shows up in these names.
std::set<std::string> entryNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// stillARecord says whether the account bytes are still under the name "account", loadAttempts is
// the expected count of failed runs, and listens says whether the tool ends up listening.
struct FullDiskCase : testsupport::NamedCase {
    FullDisk::Listing listing;
    bool stillARecord;
    int loadAttempts;
    bool listens;
};

class LoadOnAFullDisk : public Lifecycle, public ::testing::WithParamInterface<FullDiskCase> {};

} // namespace

TEST_P(LoadOnAFullDisk, TheBadRecordIsNeverDeletedAndTheToolStarts) {
    saveRecordsWithBadAccounts();
    const std::string accountBytes = testsupport::readFile(sandbox.storeFolder() / "account");

    Quillmarsh window;
    {
        // The limit lasts only for this block, so the checks below read the store without it.
        const FullDisk full(sandbox.storeFolder(), GetParam().listing);
        window.Form1_Load();
    }

    const auto holding = filesHolding(sandbox.storeFolder(), accountBytes);
    ASSERT_EQ(holding.size(), 1u) << "the account record's bytes are still on disk, once";
    // In both cases the bytes stay at the top level of the store folder, not inside a backup
    // folder.
    EXPECT_EQ(holding[0].parent_path(), fs::path()) << holding[0];
    EXPECT_EQ(holding[0] == "account", GetParam().stillARecord) << holding[0];
    EXPECT_EQ(CorvaneRMS::ReadData("account").has_value(), GetParam().stillARecord);
    EXPECT_EQ(window.loadAttempts, GetParam().loadAttempts);
    EXPECT_EQ(testsupport::somethingListensOn(gamePort), GetParam().listens);
}

// byCaseName names each instantiation after the case's NamedCase name, here RecordsGoAside and
// RecordsStayInPlace.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, LoadOnAFullDisk,
    ::testing::Values(
        // A rename within the store folder needs no new space: the records go aside and the second run
        // starts afresh.
        FullDiskCase{{"RecordsGoAside"}, FullDisk::Listing::roomLeft, false, 1, true},
        // Nothing can be kept, so nothing is deleted: every run meets the same bad record.
        FullDiskCase{{"RecordsStayInPlace"}, FullDisk::Listing::full, true, 3, false}),
    testsupport::byCaseName);

TEST_F(Lifecycle, AFailedLoadKeepsTheRecordsButNotAnUnfinishedSave) {
    saveRecordsWithBadAccounts();
    const std::string sizeBytes = testsupport::readFile(sandbox.storeFolder() / "size");
    // The forked save dies at its rename, leaving a temporary file beside the three records, which
    // is why four entries are expected.
    const auto run = testsupport::runForked([] {
        testsupport::dieAtNextRename();
        CorvaneRMS::SaveData("size", "1024|768");
    });
    // A signal ending, not a normal exit, proves the save never finished.
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "wait status " << run.status;
    ASSERT_EQ(entryNames(sandbox.storeFolder()).size(), 4u) << "the killed save left its file";

    FailingWindow window;
    window.Form1_Load();

    const auto left = entryNames(sandbox.storeFolder());
    ASSERT_EQ(left.size(), 1u) << "one copy and nothing else";
    const fs::path copy = sandbox.storeFolder() / *left.begin();
    ASSERT_TRUE(fs::is_directory(copy));
    EXPECT_EQ(entryNames(copy), (std::set<std::string>{"account", "serverList", "size"}));
    // The copy holds the size bytes from before the killed save, and its temporary file appears
    // neither in the copy nor beside it.
    EXPECT_EQ(testsupport::readFile(copy / "size"), sizeBytes);
}

TEST_F(Lifecycle, AFailedLoadLeavesTheFileOfASaveStillWritingWhereItIs) {
    saveRecordsWithBadAccounts();
    // Another instance of the tool amid its save of the accounts holds the lock on its file until its
    // rename, which needs the file where it is.
    const fs::path writing = sandbox.storeFolder() / ".account.tmp-Wr1t3s";
    // Holding an exclusive flock is how this file is made to look like one another instance is
    // still writing.
    const int held = ::open(writing.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    FailingWindow window;
    window.Form1_Load();

    const auto left = entryNames(sandbox.storeFolder());
    EXPECT_EQ(left.size(), 2u) << "one copy and the file being written";
    // The copy alone is checked for the three records; the locked file must stay at the top level
    // under its own name.
    EXPECT_EQ(left.count(writing.filename().string()), 1u) << "the file being written was taken away";
    for (const std::string& name : left) {
        if (fs::is_directory(sandbox.storeFolder() / name)) {
            EXPECT_EQ(entryNames(sandbox.storeFolder() / name),
                      (std::set<std::string>{"account", "serverList", "size"}));
        }
    }
    ::close(held);
}

TEST_F(Lifecycle, CopiesInFoldersAndAsideAreKeptTenAtATime) {
    std::vector<std::string> sizeBytes;
    // Worked example: if kept is 10 this makes 12 rounds; copies 0 and 1 go, copies 2 to 11 stay,
    // and of those the even rounds 2 to 10 were set aside as files, so 5 folders remain, which is
    // kept / 2.
    for (int i = 0; i < RecordBackup::kept + 2; ++i) {
        CorvaneRMS::SaveData("account", badAccounts);
        CorvaneRMS::SaveData("size", std::to_string(i) + "|600");
        sizeBytes.push_back(testsupport::readFile(sandbox.storeFolder() / "size"));
        // The optional destroys the limit at the end of each round, so odd rounds run with normal
        // space and make folder copies.
        std::optional<FullDisk> full;
        if (i % 2 == 0) {
            full.emplace(sandbox.storeFolder(), FullDisk::Listing::roomLeft);
        }

        // Each call must empty both records, whether the copy went into a folder or aside.
        RecordBackup::keepRecords();

        EXPECT_FALSE(CorvaneRMS::ReadData("account")) << i;
        EXPECT_FALSE(CorvaneRMS::ReadData("size")) << i;
    }

    for (int i = 0; i < RecordBackup::kept + 2; ++i) {
        const auto holding = filesHolding(sandbox.storeFolder(), sizeBytes[static_cast<std::size_t>(i)]);
        EXPECT_EQ(holding.size(), i < 2 ? 0u : 1u) << "the two oldest copies go, copy " << i;
    }
    EXPECT_EQ(backupCount(sandbox), RecordBackup::kept / 2);
}

TEST_F(Lifecycle, ANewCopySurvivesTenCopiesThatCarryLaterTimes) {
    CorvaneRMS::SaveData("account", badAccounts);
    const std::string accountBytes = testsupport::readFile(sandbox.storeFolder() / "account");
    // Left by a clock that ran ahead.
    for (int i = 1; i <= RecordBackup::kept; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "backup-29991231-235959-%03d", i);
        fs::create_directories(sandbox.storeFolder() / name);
    }

    FailingWindow window;
    window.Form1_Load();

    // The new copy's name carries an earlier time than all ten, yet it must survive; the total
    // stays at kept, so exactly one old folder, the one numbered 001, is removed.
    const auto holding = filesHolding(sandbox.storeFolder(), accountBytes);
    ASSERT_EQ(holding.size(), 1u) << "the new copy holds the account record";
    EXPECT_EQ(backupCount(sandbox), RecordBackup::kept);
    EXPECT_FALSE(fs::exists(sandbox.storeFolder() / "backup-29991231-235959-001")) << "the oldest goes";
}

namespace {

// The tool's settings point at the tests' own HTTPS server, which serves the server list.
class LoadWithServer : public ::testing::Test {
protected:
    // caFile makes the tool trust the test server's certificate, and takeShown empties any message
    // boxes queued before the case starts.
    void SetUp() override {
        sandbox.writeSettings("[serverList]\nhost=" + server.host() +
                              "\ncaFile=" + server.certificate().string() + "\n");
        Settings::install(Settings::read());
        server.serve("/srvip/jorra.txt", "A:1:2,B:3:4");
        MessageBox::takeShown();
    }

    // The short-line case calls this after a second run, so the fixed count also checks that the
    // second run added no names on top of the first.
    void expectMapNamesOnce() const { EXPECT_EQ(window.selectMap->count(), 179); }

    testsupport::Sandbox sandbox;
    HttpsServer server;
    // Members are built before SetUp runs, so the window exists before these settings are
    // installed; they are destroyed in reverse order, window first.
    Quillmarsh window;
};

} // namespace

// With no records at all the list is downloaded and stored, no row is added, the size fields stay
// empty and the client size stays at -1.
TEST_F(LoadWithServer, FirstStartDownloadsTheServerListAndListens) {
    window.Form1_Load();

    EXPECT_EQ(window.loadAttempts, 0);
    EXPECT_EQ(CorvaneRMS::ReadData("serverList"), "A:1:2,B:3:4");
    EXPECT_EQ(window.cboSv->count(), 2);
    EXPECT_EQ(window.accountBindingSource->rowCount(), 0);
    EXPECT_TRUE(window.txtW->text().isEmpty());
    EXPECT_TRUE(window.txtH->text().isEmpty());
    EXPECT_EQ(Quillmarsh::clientWidth, -1);
    EXPECT_EQ(Quillmarsh::clientHeight, -1);
    expectMapNamesOnce();
    EXPECT_TRUE(MessageBox::takeShown().empty());
    EXPECT_TRUE(testsupport::somethingListensOn(gamePort));
}

// An empty account record is not a failure: nothing is retried or removed, and with a stored
// server list no request reaches the server.
TEST_F(LoadWithServer, AnEmptyAccountRecordAddsNoRowAndKeepsTheRecords) {
    CorvaneRMS::SaveData("serverList", "Alpha:1:2");
    CorvaneRMS::SaveData("account", "");
    CorvaneRMS::SaveData("size", "800|600");

    window.Form1_Load();

    EXPECT_EQ(window.loadAttempts, 0);
    EXPECT_EQ(window.accountBindingSource->rowCount(), 0);
    EXPECT_EQ(CorvaneRMS::ReadData("serverList"), "Alpha:1:2");
    EXPECT_EQ(CorvaneRMS::ReadData("account"), "");
    EXPECT_EQ(CorvaneRMS::ReadData("size"), "800|600");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(testsupport::somethingListensOn(gamePort));
}

// The third account line has only a name and a password, so the first run keeps three rows, with
// the third lacking a server, then fails; the second run finds no records, downloads the list
// again and succeeds.
TEST_F(LoadWithServer, AShortLineKeepsItsRowsCopiesTheRecordsAndTheSecondRunStartsAfresh) {
    CorvaneRMS::SaveData("serverList", "Alpha:1:2");
    const std::string accounts = "an|pw|Alpha|one\nbo|pv|Alpha|two\ncy|pu";
    CorvaneRMS::SaveData("account", accounts);
    CorvaneRMS::SaveData("size", "800|600");

    window.Form1_Load();

    EXPECT_EQ(window.loadAttempts, 1);
    const auto rows = window.accountBindingSource->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Note, "two");
    EXPECT_EQ(rows[2].Username, "cy");
    EXPECT_EQ(rows[2].Password, "pu");
    EXPECT_FALSE(rows[2].Server);
    EXPECT_EQ(Quillmarsh::clientWidth, -1) << "the first run failed before the size was read";
    EXPECT_EQ(CorvaneRMS::ReadData("serverList"), "A:1:2,B:3:4") << "the second run downloads it again";
    EXPECT_FALSE(CorvaneRMS::ReadData("account"));
    EXPECT_FALSE(CorvaneRMS::ReadData("size"));
    EXPECT_EQ(window.cboSv->count(), 2);
    expectMapNamesOnce();
    EXPECT_TRUE(testsupport::somethingListensOn(gamePort));

    // The records removed by the failed run are found in the single backup folder.
    ASSERT_EQ(backupCount(sandbox), 1);
    for (const auto& copy : fs::directory_iterator(sandbox.storeFolder())) {
        if (copy.is_directory()) {
            EXPECT_TRUE(fs::exists(copy.path() / "account"));
            EXPECT_TRUE(fs::exists(copy.path() / "size"));
        }
    }
}

namespace {

// A session counts once it has sent its key; the closing case waits for three of them before it
// closes the window.
std::size_t keyedSessions() {
    std::size_t keyed = 0;
    for (const auto& session : testsupport::sessionsNow()) {
        keyed += session->sentKey() ? 1 : 0;
    }
    return keyed;
}

} // namespace

TEST_F(Lifecycle, ClosingKillsTheClientsFirstThenEndsWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CorvaneRMS::SaveData("serverList", "");
    // The case runs again in the child that closes the window; the clients belong to the parent.
    const bool inChild = std::getenv("QM_CLOSING_CHILD") != nullptr;
    std::optional<NamedClients> clients;
    const fs::path kills = sandbox.root() / "kills.log";
    if (!inChild) {
        clients.emplace(sandbox.root());
        ::setenv("QM_CLOSING_CHILD", "1", 1);
        ::setenv("TMPDIR", sandbox.root().c_str(), 1);
        ::setenv(killlog::variable, kills.c_str(), 1);
    }

    // Exit code 0 must come from closing the window; exit code 2 means the clients never connected
    // and 3 that close returned, and the empty pattern accepts any stderr.
    EXPECT_EXIT(
        {
            Quillmarsh window;
            window.Form1_Load();
            const bool connected = testsupport::waitFor([] {
                QCoreApplication::processEvents();
                return keyedSessions() >= 3;
            });
            if (!connected) {
                std::fputs("the clients never connected\n", stderr);
                std::_Exit(2);
            }
            window.close();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");

    ::unsetenv(killlog::variable);

    // Killed while every session still ran: one that sees the run flag clear may end its connection, and
    // its client leave by itself before the kill reaches it. Seen at each kill, so whatever the timing.
    const std::vector<killlog::Kill> sent = killlog::read(kills);
    // Each client pid must appear in the kill log, sent while the run flag was still set.
    for (const int pid : clients->pids()) {
        const auto kill =
            std::find_if(sent.begin(), sent.end(), [pid](const auto& k) { return k.pid == pid; });
        ASSERT_NE(kill, sent.end()) << "client " << pid << " was never sent SIGKILL";
        EXPECT_TRUE(kill->runFlagSet) << "client " << pid << " was killed after the run flag was cleared";
    }
    // Killed, not let go: a client whose session ends first leaves by itself with exit code 0.
    EXPECT_EQ(clients->endings(), (std::vector<int>{SIGKILL, SIGKILL, SIGKILL}));
}

TEST_F(Lifecycle, AListenerStartThatFailsOtherwiseShowsItsErrorAndTheToolGoesOn) {
    Quillmarsh::isRunning = true;
    Quillmarsh window;
    window.ActiveServerSocket();
    ASSERT_TRUE(testsupport::somethingListensOn(gamePort));
    MessageBox::takeShown();

    // A second start is refused by the listener: the tool shows why and keeps the first listener.
    window.ActiveServerSocket();

    const auto shown = MessageBox::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption.toStdString(), "Thông báo lỗi");
    EXPECT_EQ(shown[0].icon, MessageBox::Icon::Error);
    EXPECT_EQ(shown[0].text.toStdString(),
              "std::logic_error: Network::start: the listener has already started");
    EXPECT_TRUE(testsupport::somethingListensOn(gamePort));
}
