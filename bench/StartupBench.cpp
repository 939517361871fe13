// How long the tool's window takes from construction to its first show, with 1,000 stored accounts and a
// stored server list, beside an empty window of the same size. Every run is a fresh process.
#include "Stats.h"

#include "console/DesignScale.h"
#include "console/MessageBox.h"
#include "console/Quillmarsh.h"
#include "console/Settings.h"
#include "store/CorvaneRMS.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Runs per variant; each run is its own forked process, so 50 children in all.
constexpr int runs = 25;
constexpr int accounts = 1000;

// Pumps events until the native window exists and is exposed, or 5 s pass; on timeout it returns
// silently, so that run reports about 5 s.
void waitUntilShown(QWidget& window) {
    window.show();
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while ((!window.windowHandle() || !window.windowHandle()->isExposed()) && Clock::now() < deadline) {
        QCoreApplication::processEvents();
    }
}

// One measured start, in the child: microseconds from construction to first show.
int measureOnce(bool tool) {
    // Set before QApplication is built, because the platform plugin is chosen at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "startup_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    MessageBox::recordInstead();
    Settings::install(Settings::read());
    // The clock starts after application and settings setup, so only window construction and first
    // show are timed.
    const auto start = Clock::now();
    if (tool) {
        auto* window = new Quillmarsh();
        waitUntilShown(*window);
    } else {
        auto* window = new QWidget();
        // The empty window takes the same size, scaled through DesignScale from its own font.
        window->setFixedSize(DesignScale(window->font()).size(1093, 680));
        waitUntilShown(*window);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    // The figure in microseconds is the last line of stdout; the parent divides it by 1000 to get
    // milliseconds.
    std::printf("%lld\n", static_cast<long long>(elapsed.count()));
    std::fflush(stdout);
    // _Exit skips tearing down the window and the application; stdout is flushed just before.
    std::_Exit(0);
}

void seedRecords() {
    std::string lines;
    for (int i = 0; i < accounts; ++i) {
        // Lines are joined by newlines with none at the end; for example, account 9 gets the
        // server "Alpha 2", since 9 % 7 is 2.
        lines += (i ? "\n" : "") + ("account" + std::to_string(i)) + "|pass" + std::to_string(i) + "|Alpha " +
                 std::to_string(i % 7) + "|note";
    }
    std::string servers;
    // Seven comma-separated name:host:port entries whose names match the servers the accounts
    // refer to.
    for (int i = 0; i < 7; ++i) {
        servers +=
            (i ? "," : "") + ("Alpha " + std::to_string(i)) + ":10.0.0." + std::to_string(i) + ":14445";
    }
    // main calls this only after pointing XDG_DATA_HOME and XDG_CONFIG_HOME at the sandbox.
    CorvaneRMS::SaveData("serverList", servers);
    CorvaneRMS::SaveData("account", lines);
}

double runChild(const char* self, bool tool) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    // The child sends stdout into the pipe, sends stderr to /dev/null and re-executes this program
    // in measure mode; status 127 means exec failed.
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        // The toolkit's own warnings would drown the table.
        if (const int devNull = ::open("/dev/null", O_WRONLY); devNull >= 0) {
            ::dup2(devNull, STDERR_FILENO);
        }
        ::close(pipeEnds[0]);
        ::execl(self, self, tool ? "--tool" : "--empty", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    // Reads until end of file, which comes when the child exits and its end of the pipe closes.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The last line is the figure; the listener writes its own line before it.
    const auto last = out.find_last_of('\n', out.size() >= 2 ? out.size() - 2 : 0);
    return std::atof(out.c_str() + (last == std::string::npos ? 0 : last + 1)) / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        // Any argument other than --tool measures the empty window.
        return measureOnce(std::string(argv[1]) == "--tool");
    }
    // The sandbox is named after the process ID and is removed once all runs end.
    const fs::path sandbox = fs::temp_directory_path() / ("qm-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(sandbox / "data");
    fs::create_directories(sandbox / "config");
    ::setenv("XDG_DATA_HOME", (sandbox / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (sandbox / "config").c_str(), 1);
    seedRecords();

    std::vector<double> tool;
    std::vector<double> empty;
    // Tool and empty runs alternate, so slow drift in the machine affects both alike.
    for (int i = 0; i < runs; ++i) {
        tool.push_back(runChild(argv[0], true));
        empty.push_back(runChild(argv[0], false));
    }
    fs::remove_all(sandbox);

    const Summary t = summarize(tool);
    const Summary e = summarize(empty);
    std::printf("%-46s %10s %10s\n", "start-up, construction to first show (ms)", "median", "p99");
    std::printf("%-46s %10.1f %10.1f\n", "tool, 1000 accounts and a server list", t.median, t.p99);
    std::printf("%-46s %10.1f %10.1f\n", "empty window of the same size", e.median, e.p99);
    std::printf("\n%d runs each, every run a fresh process (offscreen platform)\n\n", runs);
    std::printf("targets: startup_ratio=%.2f\n", t.median / e.median);
    return 0;
}
