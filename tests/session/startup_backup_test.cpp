#include "app/startup_backup.h"
#include "engine/errors.h"
#include "store/read_only_notice.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "store/write_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <vector>
#include "tests/support/failure_of.h"
#include "tests/support/file_size_limit.h"

using quorvel::test::failureOf;

using quorvel::Exception;
using quorvel::app::backupSet;
using quorvel::app::ensureBackupFolder;
using quorvel::app::runStartupBackup;
using quorvel::store::SettingsFile;
namespace k = quorvel::store::keys;

namespace {

// Googletest builds a new fixture for each test, so each has its own folder and no counter left
// from another. SetUp() creates the backup folder, which the tests of runStartupBackup() take as
// given; if it fails, the test body is not run.
class StartupBackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("backup"));
    }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    // The name is relative to the program folder and may lead into a sub-folder, as in
    // "backup/Subdb.dbf"; that sub-folder must exist already.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened gives "<missing>", which keeps it apart from one that exists
    // but is empty.
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return "<missing>";
        }
        return file.readAll();
    }

    // Hidden entries and folders are listed too, so a leftover temporary file cannot escape the
    // checks. The sort is case-sensitive, which puts "Subdb.dbf" before "maindb.dbf".
    QStringList backupEntries() const {
        return QDir(path("backup"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    SettingsFile settings() const { return SettingsFile(path("Quorvel.ini")); }

    // Reads through a SettingsFile of its own, not the one handed to runStartupBackup(). The
    // default -100 matches no expected counter, so an absent key cannot pass for a result.
    int counter() const { return settings().readInteger(k::kDatabase, k::kNeedBackup, -100); }

    QTemporaryDir dir;
};

TEST_F(StartupBackupTest, TheBackupSetIsTheTablesLayoutsAndListFilesInOrder) {
    EXPECT_EQ(backupSet(),
              (QStringList{"Maindb.dbf", "Subdb.dbf", "status.dbf", "maingrd.dat", "subgrd.dat",
                           "priority.dat", "severity.dat", "status.dat", "result.dat"}));
}

TEST_F(StartupBackupTest, TheFirstStartCopiesEveryFileAndLeavesTheCounterAtOne) {
    // Each file holds its own name, so a copy stored under the wrong name is noticed.
    for (const QString& name : backupSet()) {
        write(name, "content of " + name.toUtf8());
    }
    write("other.dbf", "not in the set");
    SettingsFile file = settings();
    EXPECT_TRUE(runStartupBackup(file, dir.path() + u'/'));
    for (const QString& name : backupSet()) {
        EXPECT_EQ(read("backup/" + name), "content of " + name.toUtf8()) << name.toStdString();
    }
    EXPECT_EQ(backupEntries().size(), backupSet().size()) << "no other file, no temporary left";
    EXPECT_EQ(counter(), 1);
}

struct CounterCase {
    const char* name;
    const char* backupFreq;  // nullptr: the key is absent
    const char* needBackup;  // nullptr: the key is absent
    // One entry per start, true where a backup is due; the length also sets how many starts are
    // simulated.
    std::vector<bool> dueAtEachStart;
    int counterAfterwards;
};

class BackupCounterTest : public StartupBackupTest,
                          public ::testing::WithParamInterface<CounterCase> {};

// The expected values follow one rule: a start whose counter has reached the frequency is due and
// leaves 1, any other start adds one. With frequency 4 and counter 2, two starts raise it to 3 and
// 4, and the third is due. With 3 and 9 the first start is due at once, then the counter runs 1,
// 2, 3 and the fourth is due. Without a saved counter the first start is due.
TEST_P(BackupCounterTest, BackupsComeWhenTheCounterReachesTheFrequency) {
    const CounterCase& c = GetParam();
    SettingsFile file = settings();
    if (c.backupFreq) {
        file.writeString(k::kDatabase, k::kBackupFreq, c.backupFreq);
    }
    if (c.needBackup) {
        file.writeString(k::kDatabase, k::kNeedBackup, c.needBackup);
    }
    std::vector<bool> due;
    for (std::size_t start = 0; start < c.dueAtEachStart.size(); ++start) {
        // There is nothing to copy in these cases; the result tells that a backup was due, not
        // that files were copied.
        due.push_back(runStartupBackup(file, dir.path() + u'/'));
    }
    EXPECT_EQ(due, c.dueAtEachStart);
    EXPECT_EQ(counter(), c.counterAfterwards);
}

// The "defaults" case is due on starts 1, 6 and 11, which means a frequency of 5 when the key is
// absent. "$2" is read as hexadecimal. The lambda turns the name into part of the test name, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Counter, BackupCounterTest,
    ::testing::Values(
        CounterCase{"defaults",
                    nullptr,
                    nullptr,
                    {true, false, false, false, false, true, false, false, false, false, true},
                    1},
        CounterCase{"everyStart", "1", nullptr, {true, true, true}, 1},
        CounterCase{"counterAboveLoweredFrequency", "3", "9", {true, false, false, true}, 1},
        CounterCase{"counterBelowFrequency", "4", "2", {false, false, true}, 1},
        CounterCase{"hexadecimalFrequency", "$2", "0", {false, false, true}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupBackupTest, FilesAreFoundWithoutRegardToCaseAndMissingOnesKeepTheirOldCopy) {
    write("MAINDB.DBF", "new main");
    write("backup/maindb.dbf", "old main");
    write("backup/Subdb.dbf", "old sub");
    write("Priority.DAT", "new priorities");
    SettingsFile file = settings();
    runStartupBackup(file, dir.path() + u'/');
    // An existing copy keeps its own spelling, "maindb.dbf", while a new one takes the name from
    // the backup set: "Priority.DAT" arrives as "priority.dat".
    EXPECT_EQ(read("backup/maindb.dbf"), "new main") << "the old copy is replaced, not doubled";
    EXPECT_EQ(read("backup/Subdb.dbf"), "old sub");
    EXPECT_EQ(read("backup/priority.dat"), "new priorities");
    EXPECT_EQ(backupEntries(), (QStringList{"Subdb.dbf", "maindb.dbf", "priority.dat"}));
}

TEST_F(StartupBackupTest, ACopyThatFailsIsPassedOverAndTheOthersAreTaken) {
    write("Maindb.dbf", "new main");
    write("status.dbf", "new status");
    write("result.dat", "new results");
    // A folder where the copy of status.dbf belongs refuses the copy, also to root.
    ASSERT_TRUE(QDir(path("backup")).mkdir("status.dbf"));
    SettingsFile file = settings();
    EXPECT_TRUE(runStartupBackup(file, dir.path() + u'/'));
    // result.dat comes after status.dbf in the backup set, so its copy shows that the run went on
    // past the failure.
    EXPECT_EQ(read("backup/Maindb.dbf"), "new main");
    EXPECT_EQ(read("backup/result.dat"), "new results");
    // "status.dbf" in this list is the blocking folder, not a copy.
    EXPECT_EQ(backupEntries(), (QStringList{"Maindb.dbf", "result.dat", "status.dbf"}));
    EXPECT_EQ(counter(), 1);
}

using quorvel::test::FileSizeLimit;

TEST_F(StartupBackupTest, ACopyCutShortByAFullDiskLeavesTheOldCopyWhole) {
    const QByteArray big(200 * 1024, 'n');
    write("Maindb.dbf", big);
    write("Subdb.dbf", "small sub");
    write("backup/Maindb.dbf", "old main");
    SettingsFile file = settings();
    {
        // The 200 KiB table cannot be written in full under a limit of 100 KiB, while the small
        // one fits. The limit ends with the block, before the results are checked.
        const FileSizeLimit limit(100 * 1024);
        EXPECT_TRUE(runStartupBackup(file, dir.path() + u'/'));
    }
    EXPECT_EQ(read("backup/Maindb.dbf"), "old main");
    EXPECT_EQ(read("backup/Subdb.dbf"), "small sub");
    EXPECT_EQ(backupEntries(), (QStringList{"Maindb.dbf", "Subdb.dbf"})) << "no partial copy left";
}

QByteArray bytesAt(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What lies where the copy of maingrd.dat belongs, which the backup must not
// replace.
struct KeptCopyCase {
    const char* name;
    // Makes it in the program folder `root` (with a trailing "/"); gives the
    // path whose kind and content must not change.
    std::function<QString(const QString& root)> make;
};

void PrintTo(const KeptCopyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeptBackupCopyTest : public StartupBackupTest,
                           public ::testing::WithParamInterface<KeptCopyCase> {};

// It is passed over without a word and left as it is, and the other copies
// are taken.
TEST_P(KeptBackupCopyTest, IsLeftAsItIsAndTheOthersAreTaken) {
    write("maingrd.dat", "new layout");
    write("subgrd.dat", "new sub layout");
    const QString kept = GetParam().make(dir.path() + u'/');
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &before), 0);
    const bool regular = S_ISREG(before.st_mode);
    const QByteArray keptBytes = regular ? bytesAt(kept) : QByteArray();
    const QString readOnlyCopy = path("backup/maingrd.dat");
    const quorvel::store::ScopedWriteAccessCheck readOnly(
        [&](const QString& file) { return file != readOnlyCopy; });
    QStringList notices;
    const quorvel::store::ReadOnlyNoticeHook hook([&](const QString& text) { notices << text; });
    SettingsFile file = settings();

    EXPECT_TRUE(runStartupBackup(file, dir.path() + u'/'));

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    if (regular) {
        EXPECT_EQ(bytesAt(kept), keptBytes);
    }
    EXPECT_EQ(read("backup/subgrd.dat"), "new sub layout");
    EXPECT_EQ(notices, QStringList{});
    EXPECT_EQ(backupEntries(), (QStringList{"maingrd.dat", "subgrd.dat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KeptBackupCopyTest,
    ::testing::Values(
        KeptCopyCase{"link_to_a_fifo",
                     [](const QString& root) {
                         EXPECT_EQ(::mkfifo(QFile::encodeName(root + "fifo").constData(), 0600), 0);
                         EXPECT_TRUE(QFile::link(root + "fifo", root + "backup/maingrd.dat"));
                         return root + "fifo";
                     }},
        KeptCopyCase{"link_to_dev_null",
                     [](const QString& root) {
                         EXPECT_TRUE(QFile::link("/dev/null", root + "backup/maingrd.dat"));
                         return QString("/dev/null");
                     }},
        KeptCopyCase{"read_only_copy",
                     [](const QString& root) {
                         QFile copy(root + "backup/maingrd.dat");
                         EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
                         copy.write("old layout");
                         return copy.fileName();
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a failed copy, a failed counter write reaches the caller. A regular file stands where the
// settings path needs a folder, so the settings file cannot be created.
TEST_F(StartupBackupTest, ARefusedCounterWriteIsRaised) {
    write("blocker", "a file where a folder should be");
    SettingsFile file(path("blocker/Quorvel.ini"));
    EXPECT_THROW(runStartupBackup(file, dir.path() + u'/'), Exception);
}

TEST(BackupFolderTest, AMissingFolderIsCreatedAndAnExistingOneFoundInAnyCase) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    EXPECT_EQ(ensureBackupFolder(folder), folder + "backup/");
    EXPECT_TRUE(QFileInfo(folder + "backup").isDir());

    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("Backup"));
    // The result carries the spelling found on disk and ends with a slash; no second folder in
    // lower case may appear beside it.
    EXPECT_EQ(ensureBackupFolder(other.path() + u'/'), other.path() + "/Backup/");
    EXPECT_FALSE(QFileInfo(other.path() + "/backup").exists());
}

TEST(BackupFolderTest, AFolderThatCannotBeCreatedFailsWithTheExactMessage) {
    QTemporaryDir dir;
    // The parent folder does not exist, and the call must fail instead of creating it. The two
    // spaces in the expected message belong to its exact text.
    const QString programFolder = dir.path() + "/gone/";
    EXPECT_EQ(failureOf([&] { ensureBackupFolder(programFolder); }),
              "Exception: Cannot create  " + programFolder.toStdString() + "backup");
}

}  // namespace
