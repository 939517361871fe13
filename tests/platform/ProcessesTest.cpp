/*
 * Tests the process functions against copies of the simulated client: which folder a program is
 * started from, arguments reaching it intact, the descriptors it inherits, how the listing names
 * programs, ending without zombies, and the limits of killProcess. The Programs fixture points
 * each client at a port that refuses connections, at a log file in the test's own working folder
 * and at no window, and it kills whatever is still running when it is destroyed. The tests learn
 * what a client received by reading the lines of its log.
 */
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/EnvGuard.h"
#include "support/Files.h"
#include "support/Forked.h"
#include "support/LoopbackPort.h"
#include "support/ProgramCopy.h"
#include "support/ScratchFolder.h"
#include "support/Wait.h"

#include "platform/CommandLine.h"
#include "platform/Processes.h"
#include "sim-client/Hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::waitFor;

namespace {

namespace fs = std::filesystem;
using platform::ProcessInfo;
using testsupport::byCaseName;
using testsupport::fileLines;
using testsupport::NamedCase;
using testsupport::ProgramCopy;
using testsupport::simClientPath;
using testsupport::testProgramFolder;
using testsupport::WorkingFolder;

// Once a process is reaped its /proc entry is gone, while a zombie keeps one; the ending tests use
// this to tell the two apart.
bool hasProcEntry(int pid) {
    return fs::exists("/proc/" + std::to_string(pid));
}

// Linear search by pid. It returns a copy, so the result stays valid after the listing it came
// from is gone.
std::optional<ProcessInfo> find(const std::vector<ProcessInfo>& processes, int pid) {
    const auto found =
        std::find_if(processes.begin(), processes.end(), [pid](const auto& p) { return p.pid == pid; });
    return found != processes.end() ? std::optional<ProcessInfo>(*found) : std::nullopt;
}

// Takes a fresh listing on every call, so two calls may see a process in different states.
std::optional<ProcessInfo> listed(int pid) {
    return find(platform::listProcesses(), pid);
}

// Simulated clients that run, without a window, until they are killed, and stay away from any tool
// that listens on this machine; each test gets a working folder of its own. Whatever a test leaves
// running is killed.
class Programs : public ::testing::Test {
protected:
    // Kill results are ignored because a process may already have ended. Tests that wait for their
    // program to end clear started, so that no kill goes out.
    ~Programs() override {
        for (const int pid : started) {
            static_cast<void>(platform::killProcess(pid));
        }
    }

    // With the game client's options: without them the simulated client only tries to connect.
    std::optional<int> start(const std::string& fileName, const std::string& argumentLine = "--w -1 --h -1") {
        // Only a pid that really started is recorded, so a failed start leaves nothing for the
        // destructor to kill.
        const std::optional<int> pid = platform::startProgram(fileName, argumentLine);
        if (pid) {
            started.push_back(*pid);
        }
        return pid;
    }

    std::vector<std::string> logLines() const { return fileLines(logPath); }

    // Its port number goes into QM_SIM_PORT below, so clients connect to a port that refuses them
    // and never to a tool on this machine.
    testsupport::RefusingPort refusing;
    WorkingFolder working;
    // Declared after working, so working.path() is already usable here. The members below likewise
    // depend on their declaration order.
    fs::path logPath = working.path() / "client.log";
    // Set for the whole test and restored when the fixture ends, so the programs started during
    // the test run with these values.
    testsupport::EnvGuard environment{{{"QM_SIM_PORT", std::to_string(refusing.port())},
                                       {"QM_SIM_CONNECT_TIMEOUT_MS", "0"},
                                       {"QM_SIM_WINDOW", "never"},
                                       {"QM_SIM_LOG", logPath.string()}}};
    // Unique on the machine, since the test program's folder is shared by all its tests.
    std::string name = "qm-program-" + std::to_string(::getpid()) + ".exe";
    // Pids returned by start, each killed by the destructor. A test clears this once it has seen
    // its program end.
    std::vector<int> started;
};

// Where a copy of the simulated client is placed: nowhere, in the test program's folder, or in the
// test's working folder.
enum class Folder { none, tool, working };

// executableCopy is always made executable, and secondCopy only when secondExecutable is set.
// expected is the folder whose copy must be the one that runs, or none when the start must fail.
struct LookupCase : NamedCase {
    Folder executableCopy;
    Folder secondCopy;
    bool secondExecutable;
    Folder expected;
};

class ProgramLookup : public Programs, public ::testing::WithParamInterface<LookupCase> {
protected:
    // Copies the simulated client under the shared name into the chosen folder. Folder::none makes
    // no copy.
    std::optional<ProgramCopy> copyInto(Folder folder, bool executable) const {
        if (folder == Folder::none) {
            return std::nullopt;
        }
        return std::make_optional<ProgramCopy>(simClientPath(), folderPath(folder) / name, executable);
    }

    fs::path folderPath(Folder folder) const {
        return folder == Folder::tool ? testProgramFolder() : working.path();
    }
};

TEST_P(ProgramLookup, StartsTheCopyOfTheToolsFolderFirstThenTheWorkingFolders) {
    const LookupCase& c = GetParam();
    const auto first = copyInto(c.executableCopy, true);
    const auto second = copyInto(c.secondCopy, c.secondExecutable);

    const std::optional<int> pid = start(name);

    if (c.expected == Folder::none) {
        EXPECT_EQ(pid, std::nullopt);
        return;
    }
    ASSERT_TRUE(pid.has_value());
    // /proc/PID/exe names the file the kernel actually ran, so it shows which of the copies was
    // picked.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(*pid) + "/exe"), folderPath(c.expected) / name);
}

// In both_folders, with executable copies in both folders, the tool folder's copy wins. In
// tools_copy_not_executable, the non-executable copy there is passed over for the working folder's
// copy. A lone non-executable copy gives no start.
INSTANTIATE_TEST_SUITE_P(
    Processes, ProgramLookup,
    ::testing::Values(
        LookupCase{"tool_folder", Folder::tool, Folder::none, false, Folder::tool},
        LookupCase{"working_folder", Folder::working, Folder::none, false, Folder::working},
        LookupCase{"both_folders", Folder::working, Folder::tool, true, Folder::tool},
        LookupCase{"tools_copy_not_executable", Folder::working, Folder::tool, false, Folder::working},
        LookupCase{"only_a_copy_that_is_not_executable", Folder::none, Folder::working, false, Folder::none},
        LookupCase{"missing", Folder::none, Folder::none, false, Folder::none}),
    byCaseName);

// The simulated client logs each argument in hex, so quotes, backslashes and UTF-8 bytes are
// compared exactly, and the log lines are expected in the order the options were sent.
TEST_F(Programs, EachQuotedTextReachesTheProgramAsOneArgument) {
    const ProgramCopy copy(simClientPath(), working.path() / name);
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"username", R"(user\)"}, {"password", R"(pa"ss word)"}, {"server", "Máy chủ 1"}};
    std::string line;
    std::vector<std::string> expected;
    for (const auto& [option, text] : sent) {
        // The blank after each pair keeps it apart from the next option. The window options close
        // the line because without them the client only tries to connect.
        line += "--" + option + " " + platform::quoteArgument(text) + " ";
        expected.push_back(
            "arg " + option + " " +
            simclient::toHex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    }
    line += "--w -1 --h 600";
    // The hex is toHex of each text's bytes: "-1" gives 2d31 and "600" gives 363030.
    expected.insert(expected.end(), {"arg w 2d31", "arg h 363030"});

    ASSERT_TRUE(start(name, line).has_value());

    // Waits until the log has at least as many lines as expected and only then compares them, so a
    // log still being written does not fail the test.
    EXPECT_TRUE(waitFor([&] { return logLines().size() >= expected.size(); }));
    EXPECT_EQ(logLines(), expected);
}

// A pipe of the test's own, left open across exec under every free number from 3 to 15 and under one
// of 200 or above, so that a start that lets any low or high descriptor through passes it on.
class InheritablePipe {
public:
    // Copies the read end into each free number from 3 to 15, where F_GETFD failing marks the
    // number as unused, so descriptors already open are left alone. Copies made by dup2 and
    // F_DUPFD lack close-on-exec, and closing both original ends leaves only the copies.
    InheritablePipe() {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        for (int fd = STDERR_FILENO + 1; fd < 16; ++fd) {
            if (::fcntl(fd, F_GETFD) == -1 && ::dup2(ends[0], fd) == fd) {
                copies.push_back(fd);
            }
        }
        // F_DUPFD takes the lowest free number at or above 200, or gives -1. The test asserts that
        // the value is at least 200 before relying on it.
        copies.push_back(::fcntl(ends[0], F_DUPFD, 200));
        ::close(ends[0]);
        ::close(ends[1]);
    }
    ~InheritablePipe() {
        for (const int fd : copies) {
            ::close(fd);
        }
    }
    // A copy would close the same descriptors twice.
    InheritablePipe(const InheritablePipe&) = delete;
    InheritablePipe& operator=(const InheritablePipe&) = delete;

    const std::vector<int>& descriptors() const { return copies; }

    // The descriptors of the process that lead to this pipe.
    std::vector<int> heldBy(int pid) const {
        // Every copy refers to the same pipe, so the device and inode of the last one identify it.
        struct stat own {};
        ::fstat(copies.back(), &own);
        std::vector<int> held;
        std::error_code error;
        // With an error code, failing to open the fd folder of a process that has ended yields
        // nothing instead of a throw.
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            struct stat target {};
            // stat follows each /proc fd link to the open file, so any descriptor of this pipe
            // matches, whatever its number.
            if (::stat(entry.path().c_str(), &target) == 0 && target.st_dev == own.st_dev &&
                target.st_ino == own.st_ino) {
                held.push_back(std::stoi(entry.path().filename().string()));
            }
        }
        // Sorted so the result can be compared with descriptors(), which are built in ascending
        // order.
        std::sort(held.begin(), held.end());
        return held;
    }

private:
    std::vector<int> copies;
};

TEST_F(Programs, AStartedProgramGetsNoDescriptorBeyondTheStandardThree) {
    const InheritablePipe pipe;
    ASSERT_GE(pipe.descriptors().back(), 200);
    // The test process must first be seen holding every copy, so that an empty list for the child
    // means none were passed on, not that the check finds nothing.
    ASSERT_EQ(pipe.heldBy(::getpid()), pipe.descriptors());

    // The start returns once the child has run its exec, so what it inherited is settled by then.
    const std::optional<int> pid = start("sleep", "3600");
    ASSERT_TRUE(pid.has_value());

    EXPECT_EQ(pipe.heldBy(*pid), std::vector<int>{});
}

// The file name has blanks and dots, yet the listing drops only the .exe extension, and
// nameContains compares case sensitively.
TEST_F(Programs, ListingKnowsAStartedClientByItsNameWithoutExtension) {
    const ProgramCopy copy(simClientPath(), working.path() / "Jorra V2.4.3 Brenwick.exe");
    const std::optional<int> pid = start("Jorra V2.4.3 Brenwick.exe");
    ASSERT_TRUE(pid.has_value());

    const std::optional<ProcessInfo> client = listed(*pid);
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->name, "Jorra V2.4.3 Brenwick");
    EXPECT_TRUE(platform::nameContains(*client, "Jorra V2.4.3 Brenwick"));
    EXPECT_FALSE(platform::nameContains(*client, "jorra V2.4.3 Brenwick"));
    // For the test program itself, the listed name is the whole file name of its executable.
    EXPECT_EQ(listed(::getpid())->name, fs::read_symlink("/proc/self/exe").filename());
}

// bash's exec -a runs the exec loop with argv[0] set to a Windows-style path. The listing must
// still give argv0Name as the last part of that path without .exe, here "Jorra V2.4.3 Brenwick",
// even though the process's own name is the loop program's.
TEST_F(Programs, AProgramRunByAnInterpreterIsKnownByItsFirstArgument) {
    // Programs known by their first argument only, each amid an exec again and again: a listing that read
    // one only once would now and then find the new program without its command line.
    std::vector<testsupport::ChildProcess> underInterpreter;
    for (int i = 0; i < 2; ++i) {
        underInterpreter.emplace_back(
            std::vector<std::string>{"bash", "-c",
                                     R"(exec -a 'C:\Games\Jorra V2.4.3 Brenwick.exe' )" QM_EXEC_LOOP},
            testsupport::helperProgram);
    }
    // Once the listed name is the loop program's file name, bash has exec'd into it.
    const std::string loopName = fs::path(QM_EXEC_LOOP).filename();
    for (const auto& program : underInterpreter) {
        ASSERT_TRUE(waitFor([&] {
            const std::optional<ProcessInfo> listing = listed(program.pid());
            return listing && listing->name == loopName;
        }));
    }

    // Each listing is read once, as "Close all" reads it.
    for (int listing = 0; listing < 100; ++listing) {
        const std::vector<ProcessInfo> processes = platform::listProcesses();
        for (const auto& program : underInterpreter) {
            const std::optional<ProcessInfo> client = find(processes, program.pid());
            // The listing number in the message shows how far the loop got before a failure.
            ASSERT_TRUE(client.has_value()) << "listing " << listing;
            ASSERT_EQ(client->argv0Name, "Jorra V2.4.3 Brenwick") << "listing " << listing;
            ASSERT_TRUE(platform::nameContains(*client, "Jorra V2.4.3 Brenwick"));
        }
    }
}

// windowMode is the value given to QM_SIM_WINDOW. killed says whether the test kills the client or
// the client ends by itself.
struct EndingCase : NamedCase {
    const char* windowMode;
    bool killed;
};

class ProgramEnding : public Programs, public ::testing::WithParamInterface<EndingCase> {};

// The test never waits on the pid itself, so the /proc entry going away shows that the platform
// reaped the program and left no zombie.
TEST_P(ProgramEnding, LeavesNoZombie) {
    const testsupport::EnvGuard mode("QM_SIM_WINDOW", GetParam().windowMode);
    const ProgramCopy copy(simClientPath(), working.path() / name);
    const std::optional<int> pid = start(name);
    ASSERT_TRUE(pid.has_value());

    if (GetParam().killed) {
        // The program is still running before the kill, so the exit seen afterwards comes from the
        // kill.
        EXPECT_FALSE(platform::processHasExited(*pid));
        EXPECT_TRUE(platform::killProcess(*pid));
    }

    EXPECT_TRUE(waitFor([&] { return platform::processHasExited(*pid); }));
    EXPECT_TRUE(waitFor([&] { return !hasProcEntry(*pid); })) << "left as a zombie";
    // The program has ended and its pid may be reused, so the destructor must not send a kill to
    // it.
    started.clear();
}

INSTANTIATE_TEST_SUITE_P(Processes, ProgramEnding,
                         ::testing::Values(EndingCase{"killed", "never", true},
                                           EndingCase{"ending_by_itself", "exit", false}),
                         byCaseName);

// A forked child that exits stays a zombie until waitpid. processHasExited must already count it
// as exited then, must still say so after it is reaped, and killProcess must then fail because the
// pid is gone.
TEST(Processes, AnEndedProcessCountsAsExitedBeforeItIsReaped) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    EXPECT_FALSE(platform::processHasExited(::getpid()));
    EXPECT_TRUE(waitFor([&] { return platform::processHasExited(child); }));
    EXPECT_TRUE(hasProcEntry(child)) << "the child should still wait to be reaped";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_TRUE(platform::processHasExited(child));
    EXPECT_FALSE(platform::killProcess(child));
}

// A kill to pid 0 would signal the caller's whole process group. killProcess(0) must refuse and
// return false, which the child reports as exit status 0.
TEST(Processes, KillNeverTakesPidZeroForTheCallersProcessGroup) {
    // In a child with a process group of its own, so that a fault costs nothing but the child.
    const auto run = testsupport::runForked([] {
        ::setpgid(0, 0);
        ::_exit(platform::killProcess(0) ? 1 : 0);
    });
    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
}

} // namespace
