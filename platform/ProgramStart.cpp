/*
 * Starts a program without a shell. findProgram resolves the name to an executable file.
 * splitCommandLine turns the argument line into argv, behind the name as given. posix_spawn runs
 * it with the descriptor and signal settings of SpawnSettings. The pid goes to ChildReaper before
 * it is returned, so the child is reaped whenever it ends.
 */
#include "platform/ChildReaper.h"
#include "platform/CommandLine.h"
#include "platform/Processes.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

// The environment handed to the child through posix_spawn.
extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

bool isExecutableFile(const fs::path& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to an executable counts; folders are refused even
    // with their execute bit set.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<fs::path> searchFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    // The folder of this executable is searched first; when /proc/self/exe cannot be read, that
    // folder is simply left out.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(self.parent_path());
    }
    // error is cleared on success, so a failure just above does not hide the working folder.
    const fs::path working = fs::current_path(error);
    if (!error) {
        folders.push_back(working);
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // An empty entry stands for the working folder: ":/bin" gives ".", then "/bin". A trailing
        // colon adds no entry, since rest is empty after it.
        folders.emplace_back(folder.empty() ? fs::path(".") : fs::path(folder));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::optional<fs::path> findProgram(const std::string& fileName) {
    if (fileName.empty()) {
        return std::nullopt;
    }
    // A name with a slash is taken as it stands, relative to the working folder, and never
    // searched.
    if (fileName.find('/') != std::string::npos) {
        return isExecutableFile(fileName) ? std::optional<fs::path>(fileName) : std::nullopt;
    }
    for (const fs::path& folder : searchFolders()) {
        // The first match wins, so a program beside this executable shadows one of the same name
        // on PATH.
        if (isExecutableFile(folder / fileName)) {
            return folder / fileName;
        }
    }
    return std::nullopt;
}

// What the child gets of this process besides the environment: descriptors 0 to 2 only (a listening
// socket left open in a client would keep the port taken after the tool ends), no blocked signals
// and no ignored ones.
class SpawnSettings {
public:
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        ::posix_spawnattr_init(&attributes_);
        // Both sets take effect only with the flags set below; without POSIX_SPAWN_SETSIGMASK the
        // child would inherit the calling thread's mask.
        sigset_t signals;
        sigemptyset(&signals);
        ::posix_spawnattr_setsigmask(&attributes_, &signals);
        sigfillset(&signals);
        ::posix_spawnattr_setsigdefault(&attributes_, &signals);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    // Not copyable: the spawn objects are set up in place and destroyed once in the destructor,
    // and a copy would destroy them twice.
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings() {
        ::posix_spawnattr_destroy(&attributes_);
        ::posix_spawn_file_actions_destroy(&actions_);
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

} // namespace

std::optional<int> startProgram(const std::string& fileName, const std::string& argumentLine) {
    const std::optional<fs::path> program = findProgram(fileName);
    if (!program) {
        return std::nullopt;
    }
    std::vector<std::string> arguments = splitCommandLine(argumentLine);
    // argv[0] is the name as the caller gave it, not the resolved path.
    arguments.insert(arguments.begin(), fileName);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // argv points into the strings of arguments, which must stay unchanged until posix_spawn
        // has returned.
        argv.push_back(argument.data());
    }
    // posix_spawn requires argv to end with a null pointer.
    argv.push_back(nullptr);

    const SpawnSettings settings;
    pid_t pid = 0;
    // posix_spawn reports failure through its return value rather than errno.
    if (::posix_spawn(&pid, program->c_str(), settings.actions(), settings.attributes(), argv.data(),
                      environ) != 0) {
        return std::nullopt;
    }
    // Registered only after a successful spawn. This function never waits for the child, so
    // without this it would linger as a zombie once it ends.
    ChildReaper::instance().watch(pid);
    return pid;
}

} // namespace platform
