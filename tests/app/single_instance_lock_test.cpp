/*
 * Checks the lock file that lets one copy of the program run at a time: its outcomes, its release,
 * its close-on-exec flag and the choice of its path. The lock lives as long as its
 * SingleInstanceLock object, so the scopes in the tests decide when it is held. Tests that touch
 * files work in a TempFolder of their own, which is removed with its content.
 */
#include "app/single_instance_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

using quorvel::app::lockFilePathFor;
using quorvel::app::SingleInstanceLock;
using Outcome = SingleInstanceLock::Outcome;

namespace {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp writes the final name over the six X characters in place, so it needs a writable
        // buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-lock-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace

TEST(SingleInstanceLock, OnlyOneHolderAtATime) {
    TempFolder folder;
    const std::string path = folder.file("Quorvel.lock");
    {
        SingleInstanceLock first(path);
        EXPECT_EQ(first.outcome(), Outcome::Acquired);
        // The first lock is still alive here, in the same process. A lock counted per process,
        // such as a POSIX record lock, would let the second one through.
        SingleInstanceLock second(path);
        EXPECT_EQ(second.outcome(), Outcome::HeldElsewhere);
        EXPECT_FALSE(second.acquired());
        EXPECT_EQ(second.descriptor(), -1);
    }
    // The holder's end releases the lock for the next start.
    SingleInstanceLock next(path);
    EXPECT_EQ(next.outcome(), Outcome::Acquired);
}

TEST(SingleInstanceLock, IsNotInheritedByStartedPrograms) {
    TempFolder folder;
    SingleInstanceLock lock(folder.file("Quorvel.lock"));
    ASSERT_TRUE(lock.acquired());
    EXPECT_TRUE(::fcntl(lock.descriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST(SingleInstanceLock, RefusesFilesItCannotOpenSafely) {
    TempFolder folder;
    // A missing folder, and a link planted under the lock's name.
    EXPECT_EQ(SingleInstanceLock(folder.file("missing/Quorvel.lock")).outcome(),
              Outcome::Unavailable);
    const std::string target = folder.file("target");
    const std::string link = folder.file("Quorvel.lock");
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(SingleInstanceLock(link).outcome(), Outcome::Unavailable);
    // The link points at nothing, so creating the lock file through it would have made the target.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(SingleInstanceLock, NamesTheLockFileAfterTheProgram) {
    struct Case {
        const char* runtime;
        const char* temp;
        unsigned uid;
        const char* expected;
    };
    const Case cases[] = {
        {"/run/user/1000", "/tmp", 1000, "/run/user/1000/Quorvel.lock"},
        {"/run/user/1000/", "/tmp", 1000, "/run/user/1000/Quorvel.lock"},
        {"", "/tmp", 1000, "/tmp/Quorvel-1000.lock"},
        {"", "/var/tmp/", 0, "/var/tmp/Quorvel-0.lock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lockFilePathFor(c.runtime, c.temp, c.uid), c.expected) << c.runtime;
    }
}

TEST(SingleInstanceLock, FollowsTheRuntimeFolderOfTheEnvironment) {
    TempFolder folder;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because a later setenv may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    // An empty name yields the folder with a trailing slash, so the expected path below adds only
    // the file name.
    const std::string runtime = folder.file("");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(quorvel::app::defaultLockFilePath(), runtime + "Quorvel.lock");
    // A runtime folder that does not exist falls back to the temporary folder.
    ::setenv("XDG_RUNTIME_DIR", folder.file("gone").c_str(), 1);
    // The fallback name has the user number after "Quorvel-". The test folder's own name starts
    // with a small q, so it cannot match by accident.
    EXPECT_NE(quorvel::app::defaultLockFilePath().find("/Quorvel-"), std::string::npos);
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}
