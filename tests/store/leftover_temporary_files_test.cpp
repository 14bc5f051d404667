#include "store/leftover_temporary_files.h"

#include "tests/store/test_folder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using namespace std::chrono_literals;
using testing::TestFolder;

enum class Kind { File, Folder, Link };

struct Entry {
    const char* name;
    Kind kind;
    // Last changed two minutes ago rather than just now.
    bool old;
    bool removed;
};

// Sets the time `path` was last changed, links not followed.
void changedAgo(const QString& path, std::chrono::seconds age) {
    const auto then = std::chrono::system_clock::now() - age;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch());
    const timespec times[2] = {{seconds.count(), 0}, {seconds.count(), 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(LeftoverTemporaryFiles, OnlyOldFilesOfTheWritersNamingAreRemoved) {
    const Entry entries[] = {
        {"Quorvel.ini.tmp-4321-17", Kind::File, true, true},
        {"priority.dat.tmp-99-4294967295", Kind::File, true, true},
        {"maingrd.dat.tmp-7-0", Kind::File, true, true},
        // A write of another running copy that is still going on.
        {"Quorvel.ini.tmp-4321-18", Kind::File, false, false},
        // Names of the user's that look alike.
        {"Quorvel.ini", Kind::File, true, false},
        {"Quorvel.ini.tmp-4321", Kind::File, true, false},
        {"Quorvel.ini.tmp-4321-17.bak", Kind::File, true, false},
        {"Quorvel.ini.tmp-43x1-17", Kind::File, true, false},
        {"Quorvel.ini.TMP-4321-17", Kind::File, true, false},
        {".tmp-4321-17", Kind::File, true, false},
        {"notes.tmp", Kind::File, true, false},
        // Not files, though named like one.
        {"status.dat.tmp-12-34", Kind::Folder, true, false},
        {"result.dat.tmp-12-35", Kind::Link, true, false},
    };
    TestFolder folder;
    int expectedRemovals = 0;
    for (const Entry& e : entries) {
        const QString path = folder.path(e.name);
        switch (e.kind) {
            case Kind::File:
                folder.write(e.name, "x");
                break;
            case Kind::Folder:
                ASSERT_TRUE(QDir().mkdir(path));
                break;
            case Kind::Link:
                ASSERT_TRUE(QFile::link("Quorvel.ini", path));
                break;
        }
        if (e.old) {
            changedAgo(path, 120s);
        }
        expectedRemovals += e.removed ? 1 : 0;
    }
    // One in a folder below, which is not swept.
    folder.write("status.dat.tmp-12-34/Quorvel.ini.tmp-1-2", "x");
    changedAgo(folder.path("status.dat.tmp-12-34/Quorvel.ini.tmp-1-2"), 120s);

    EXPECT_EQ(removeLeftoverTemporaryFiles(folder.path(), std::chrono::system_clock::now() - 60s),
              expectedRemovals);

    for (const Entry& e : entries) {
        struct stat st {};
        const bool present = ::lstat(QFile::encodeName(folder.path(e.name)).constData(), &st) == 0;
        EXPECT_EQ(present, !e.removed) << e.name;
    }
    EXPECT_TRUE(QFile::exists(folder.path("status.dat.tmp-12-34/Quorvel.ini.tmp-1-2")));
}

TEST(LeftoverTemporaryFiles, AFolderThatIsMissingRemovesNothing) {
    TestFolder folder;
    EXPECT_EQ(removeLeftoverTemporaryFiles(folder.path("gone"), std::chrono::system_clock::now()),
              0);
}

}  // namespace
}  // namespace quorvel::store
