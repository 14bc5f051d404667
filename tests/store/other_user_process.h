#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace quorvel::store::testing {

// What a child process wrote to its standard output and how it ended.
struct ChildOutcome {
    bool exitedNormally = false;
    int exitCode = -1;
    std::string output;
};

// A copy of the program, and of the leak checker's suppressions file, in a
// folder every user may enter: the build may lie in root's home, which
// "nobody" cannot reach. Removed with everything in it at the end.
class ReachableCopy {
  public:
    explicit ReachableCopy(const std::string& program) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "quorvel-probe-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        program_ = folder_ / fs::path(program).filename();
        fs::copy_file(program, program_);
        // The sanitizers' options name files by path; a suppressions file goes
        // along so the child reads the same one.
        if (const char* options = std::getenv("LSAN_OPTIONS")) {
            leakOptions_ = options;
            const std::string key = "suppressions=";
            const std::size_t at = leakOptions_.find(key);
            if (at != std::string::npos) {
                const std::size_t from = at + key.size();
                const std::size_t to = leakOptions_.find(':', from);
                const fs::path suppressions = leakOptions_.substr(from, to - from);
                const fs::path copy = folder_ / "lsan.supp";
                fs::copy_file(suppressions, copy);
                leakOptions_.replace(from, to == std::string::npos ? std::string::npos : to - from,
                                     copy.string());
            }
        }
    }
    ~ReachableCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ReachableCopy(const ReachableCopy&) = delete;
    ReachableCopy& operator=(const ReachableCopy&) = delete;

    std::string program() const { return program_.string(); }
    // LSAN_OPTIONS for the child; empty when the test has none.
    const std::string& leakOptions() const { return leakOptions_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path program_;
    std::string leakOptions_;
};

// Runs `program` with `arguments` as a user who is not root and waits for it:
// as "nobody" through runuser when the test runs as root (as CI does), else as
// the test's own user, who then is not root either. Permission bits and group
// look-ups are thus those of an ordinary user, whoever runs the test.
inline ChildOutcome runAsOrdinaryUser(const std::string& program,
                                      const std::vector<std::string>& arguments) {
    const ReachableCopy copy(program);
    std::vector<std::string> command;
    if (::geteuid() == 0) {
        command = {"runuser", "-u", "nobody", "--", "env"};
        if (!copy.leakOptions().empty()) {
            command.push_back("LSAN_OPTIONS=" + copy.leakOptions());
        }
    }
    command.push_back(copy.program());
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    ChildOutcome outcome;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return outcome;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            outcome.output.append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exitedNormally = WIFEXITED(status);
    outcome.exitCode = outcome.exitedNormally ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace quorvel::store::testing
