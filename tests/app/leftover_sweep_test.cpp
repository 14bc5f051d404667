#include "app/leftover_sweep.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

#include <gtest/gtest.h>

namespace quorvel::app {
namespace {

using namespace std::chrono_literals;

// Makes a file at `path` last changed `age` ago.
void writeAged(const QString& path, std::chrono::seconds age) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto then = std::chrono::duration_cast<std::chrono::seconds>(
        (std::chrono::system_clock::now() - age).time_since_epoch());
    const timespec times[2] = {{then.count(), 0}, {then.count(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The folders the program writes to are swept, whatever the case of their
// names; other folders keep what lies in them.
TEST(StartupLeftoverSweep, ClearsTheFoldersTheProgramWritesTo) {
    struct Case {
        const char* file;
        std::chrono::seconds age;
        bool removed;
    };
    const Case cases[] = {
        {"Quorvel.ini.tmp-812-3301", 120s, true},
        {"Language/langDeutsch.lng.tmp-812-77", 120s, true},
        {"backup/Maindb.dbf.tmp-812-5", 120s, true},
        {"backup/Subdb.dbf.tmp-813-6", 5s, false},
        {"attachments/report.pdf.tmp-812-9", 120s, false},
        {"Maindb.dbf", 120s, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* folder : {"Language", "backup", "attachments"}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    }
    for (const Case& c : cases) {
        writeAged(dir.filePath(c.file), c.age);
    }

    removeLeftoverTemporaryFiles(dir.path() + "/");

    for (const Case& c : cases) {
        EXPECT_EQ(QFile::exists(dir.filePath(c.file)), !c.removed) << c.file;
    }
}

}  // namespace
}  // namespace quorvel::app
