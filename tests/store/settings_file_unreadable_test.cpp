#include "store/settings_file.h"

#include "test_folder.h"
#include "tests/support/failure_of.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using quorvel::test::failureOf;

namespace quorvel::store {
namespace {

using testing::TestFolder;

constexpr qint64 kNineMegabytes = 9 * 1024 * 1024;

// What lies where the settings file belongs, and how to tell afterwards that
// it is still the same thing, untouched.
struct Unreadable {
    const char* name;
    std::function<void(const QString& path)> make;
    std::function<bool(const QString& path)> unchanged;
    const char* reason;  // after the path
};

bool isFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A file of 9 MB whose first line would set IDFlag if it were read.
void makeHugeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\nIDFlag=huge\n");
    ASSERT_TRUE(file.resize(kNineMegabytes));
}

bool isTheHugeFile(const QString& path) {
    QFile file(path);
    return QFileInfo(path).size() == kNineMegabytes && file.open(QIODevice::ReadOnly) &&
           file.read(23) == "[Settings]\nIDFlag=huge\n";
}

const Unreadable kUnreadable[] = {
    {"a FIFO without a writer",
     [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
     isFifo, " is not a regular file"},
    {"a link to /dev/zero",
     [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
     [](const QString& path) { return QFileInfo(path).symLinkTarget() == "/dev/zero"; },
     " is not a regular file"},
    {"a file larger than 8 MB", makeHugeFile, isTheHugeFile, " is larger than 8 MB"},
    {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
     [](const QString& path) { return QFileInfo(path).isDir() && QDir(path).isEmpty(); },
     " is not a regular file"},
};

TEST(UnreadableSettingsFile, ReadsGiveTheDefaultsAndTheReasonIsKept) {
    for (const Unreadable& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const QString path = folder.path("Quorvel.ini");
        c.make(path);
        const SettingsFile settings(path);
        EXPECT_EQ(settings.readString("Settings", "IDFlag", "m"), "m");
        EXPECT_EQ(settings.readInteger("Position", "Height", 740), 740);
        EXPECT_FALSE(settings.keyExists("Settings", "IDFlag"));
        const std::optional<Exception> failure = settings.readFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->report(), "Exception: " + path.toStdString() + c.reason);
    }
}

TEST(UnreadableSettingsFile, WritesAreRefusedAndLeaveItAsItIs) {
    const std::function<void(SettingsFile&)> writes[] = {
        [](SettingsFile& s) { s.writeString("Settings", "IDFlag", "x"); },
        [](SettingsFile& s) { s.writeBool("Settings", "OpenSite", true); },
        [](SettingsFile& s) {
            SettingsFile::Batch batch(s);
            s.writeInteger("Position", "Top", 3);
            s.writeInteger("Position", "Left", 4);
            batch.commit();
        },
    };
    for (const Unreadable& c : kUnreadable) {
        for (const auto& write : writes) {
            SCOPED_TRACE(c.name);
            TestFolder folder;
            const QString path = folder.path("Quorvel.ini");
            c.make(path);
            SettingsFile settings(path);
            EXPECT_EQ(failureOf([&] { write(settings); }),
                      "Exception: Unable to write to " + path.toStdString());
            EXPECT_TRUE(c.unchanged(path));
            // FIFOs and links to devices are listed as system entries only.
            EXPECT_EQ(QDir(folder.path())
                          .entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                     QDir::NoDotAndDotDot),
                      QStringList{"Quorvel.ini"})
                << "no temporary file remains";
            EXPECT_EQ(settings.readInteger("Position", "Top", 0), 0) << "nothing kept in memory";
        }
    }
}

TEST(UnreadableSettingsFile, AFileThatBecomesReadableIsReadAndWrittenAgain) {
    TestFolder folder;
    const QString path = folder.path("Quorvel.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    SettingsFile settings(path);
    EXPECT_TRUE(settings.readFailure().has_value());

    ASSERT_TRUE(QDir().rmdir(path));
    folder.write("Quorvel.ini", "[Settings]\nIDFlag=z\n");
    EXPECT_FALSE(settings.readFailure().has_value());
    EXPECT_EQ(settings.readString("Settings", "IDFlag", "m"), "z");
    settings.writeString("Settings", "IDFlag", "y");
    EXPECT_EQ(folder.read("Quorvel.ini"), "[Settings]\nIDFlag=y\n");

    // A missing file is no failure: it comes into being with the first write.
    QFile::remove(path);
    EXPECT_FALSE(settings.readFailure().has_value());
}

}  // namespace
}  // namespace quorvel::store
