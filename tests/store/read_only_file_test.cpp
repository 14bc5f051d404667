#include "store/atomic_file.h"
#include "store/list_file.h"
#include "store/read_only_notice.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "store/write_access.h"

#include "tests/store/other_user_process.h"
#include "tests/store/test_folder.h"
#include "tests/support/failure_of.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using quorvel::test::failureOf;
using testing::TestFolder;

// Every notice the program would have shown, in order.
class RecordedNotices {
  public:
    const QStringList& texts() const { return texts_; }

  private:
    QStringList texts_;
    ReadOnlyNoticeHook hook_{[this](const QString& text) { texts_ << text; }};
};

struct stat statusOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// One kind of file the program writes, and how it writes it twice.
struct WriterCase {
    const char* name;
    const char* file;
    std::function<void(const QString& path)> writeTwice;
};

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlyFile : public ::testing::TestWithParam<WriterCase> {};

// As a user who may not write the file sees it: the file stays byte for
// byte, the program is told once and goes on.
TEST_P(ReadOnlyFile, IsLeftAsItIsAndToldOnce) {
    const WriterCase& c = GetParam();
    TestFolder folder;
    const QByteArray old = "[Settings]\r\nIDFlag=m\r\nOpen\r\n";
    folder.write(c.file, old);
    const QString path = folder.path(c.file);
    const struct stat before = statusOf(path);
    const ScopedWriteAccessCheck readOnly([&](const QString& file) { return file != path; });
    const RecordedNotices notices;

    EXPECT_EQ(failureOf([&] { c.writeTwice(path); }), "");

    EXPECT_EQ(folder.read(c.file), old);
    EXPECT_EQ(statusOf(path).st_ino, before.st_ino) << "the file must not be replaced";
    EXPECT_EQ(folder.entries(), QStringList{c.file}) << "no temporary file is made";
    EXPECT_EQ(notices.texts(), QStringList{path + " is read-only: changes to it are not saved."});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ReadOnlyFile,
    ::testing::Values(WriterCase{"settings_file", "Quorvel.ini",
                                 [](const QString& path) {
                                     SettingsFile settings(path);
                                     settings.writeString("Settings", "IDFlag", "x");
                                     settings.writeInteger("Database", "NeedBackup", 1);
                                     // This run still sees what it wrote.
                                     EXPECT_EQ(settings.readString("Settings", "IDFlag", ""), "x");
                                     EXPECT_EQ(settings.readInteger("Database", "NeedBackup", 0),
                                               1);
                                 }},
                      WriterCase{"list_file", "priority.dat",
                                 [](const QString& path) {
                                     writeListFile(path, {"High"}, TextCodec());
                                     writeListFile(path, {"High", "Low"}, TextCodec());
                                 }},
                      WriterCase{"whole_file", "maingrd.dat",
                                 [](const QString& path) {
                                     EXPECT_FALSE(writeFileAtomically(path, "a"));
                                     EXPECT_FALSE(writeFileAtomically(path, "b"));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadOnlyFileNotice, EachHookHearsOfEachFileOnce) {
    TestFolder folder;
    folder.write("a.dat", "a");
    folder.write("b.dat", "b");
    const ScopedWriteAccessCheck readOnly([](const QString&) { return false; });
    // Without a hook nothing is told, and nothing is kept back for later.
    writeFileAtomically(folder.path("a.dat"), "x");
    {
        const RecordedNotices notices;
        writeFileAtomically(folder.path("a.dat"), "x");
        writeFileAtomically(folder.path("b.dat"), "x");
        writeFileAtomically(folder.path("a.dat"), "y");
        EXPECT_EQ(notices.texts(), QStringList({readOnlyNoticeText(folder.path("a.dat")),
                                                readOnlyNoticeText(folder.path("b.dat"))}));
    }
    const RecordedNotices next;
    writeFileAtomically(folder.path("b.dat"), "x");
    EXPECT_EQ(next.texts(), QStringList{readOnlyNoticeText(folder.path("b.dat"))});
    EXPECT_EQ(folder.read("a.dat"), "a");
    EXPECT_EQ(folder.read("b.dat"), "b");
}

// The writer reads the permission of the file it would replace, so a link to
// a read-only file is read-only too.
TEST(ReadOnlyFileNotice, ALinkToAReadOnlyFileIsToldByItsOwnName) {
    TestFolder folder;
    folder.write("shared.ini", "old");
    ASSERT_TRUE(QFile::link(folder.path("shared.ini"), folder.path("Quorvel.ini")));
    const QString target = folder.path("shared.ini");
    const ScopedWriteAccessCheck readOnly([&](const QString& file) { return file != target; });
    const RecordedNotices notices;

    EXPECT_FALSE(writeFileAtomically(folder.path("Quorvel.ini"), "new"));

    EXPECT_EQ(folder.read("shared.ini"), "old");
    EXPECT_EQ(notices.texts(), QStringList{readOnlyNoticeText(folder.path("Quorvel.ini"))});
}

// The real permission check, in a process of a user who is not root, on a
// settings file of root's (or, run by an ordinary user, the user's own).
struct OrdinaryUserCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    // What the probe prints; "<path>" stands for the file's path.
    const char* output;
    int exitCode;
};

void PrintTo(const OrdinaryUserCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsFileOfAnOrdinaryUser : public ::testing::TestWithParam<OrdinaryUserCase> {};

// The file is never replaced nor given to the user: a read-only file is told
// and passed over, and a folder that refuses the temporary file fails the
// write as it always has.
TEST_P(SettingsFileOfAnOrdinaryUser, IsReplacedOnlyWhereTheUserMayWrite) {
    const OrdinaryUserCase& c = GetParam();
    TestFolder folder;
    const QByteArray old = "[Settings]\nIDFlag=m\n";
    folder.write("Quorvel.ini", old);
    const QString path = folder.path("Quorvel.ini");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
    const QByteArray folderName = QFile::encodeName(folder.path());
    ASSERT_EQ(::chmod(folderName.constData(), c.folderMode), 0);
    const struct stat before = statusOf(path);

    const testing::ChildOutcome outcome =
        testing::runAsOrdinaryUser(QUORVEL_ORDINARY_USER_PROBE, {"settings", path.toStdString()});

    ASSERT_EQ(::chmod(folderName.constData(), 0700), 0);
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
    QString expected = QString::fromLatin1(c.output);
    expected.replace("<path>", path);
    EXPECT_EQ(outcome.output, expected.toStdString());
    EXPECT_EQ(folder.read("Quorvel.ini"), old);
    const struct stat after = statusOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(folder.entries(), QStringList{"Quorvel.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, SettingsFileOfAnOrdinaryUser,
    ::testing::Values(
        OrdinaryUserCase{"read_only_file_in_an_open_folder", 0777, 0444,
                         "notice: <path> is read-only: changes to it are not saved.\nx\nDone\n", 0},
        OrdinaryUserCase{"writable_file_in_a_read_only_folder", 0555, 0666,
                         "Exception: Unable to write to <path>\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::store
