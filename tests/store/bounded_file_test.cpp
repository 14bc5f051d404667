#include "store/bounded_file.h"

#include "test_folder.h"
#include "tests/support/failure_of.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

using quorvel::test::failureOf;

namespace quorvel::store {
namespace {

using testing::TestFolder;

// Makes the thing named "item" in the folder and gives its path.
using Maker = std::function<QString(const TestFolder&)>;

QString linkTo(const TestFolder& folder, const char* target) {
    const QString path = folder.path("item");
    EXPECT_TRUE(QFile::link(QString::fromLatin1(target), path));
    return path;
}

QString fifo(const TestFolder& folder) {
    const QString path = folder.path("item");
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

QString socketFile(const TestFolder& folder) {
    const QString path = folder.path("item");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    EXPECT_LT(static_cast<size_t>(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    return path;
}

TEST(SmallFile, OnlyARegularFileIsRead) {
    struct Case {
        const char* name;
        Maker make;
        const char* failure;  // after the path; empty when the read succeeds
    };
    const Case cases[] = {
        {"a link to /dev/zero", [](const TestFolder& f) { return linkTo(f, "/dev/zero"); },
         " is not a regular file"},
        {"a link to /dev/null", [](const TestFolder& f) { return linkTo(f, "/dev/null"); },
         " is not a regular file"},
        {"a FIFO without a writer", fifo, " is not a regular file"},
        {"a socket", socketFile, " is not a regular file"},
        {"a folder",
         [](const TestFolder& f) {
             EXPECT_TRUE(QDir().mkdir(f.path("item")));
             return f.path("item");
         },
         " is not a regular file"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        const QString path = c.make(folder);
        EXPECT_EQ(failureOf([&] { readSmallFile(path); }),
                  "Exception: " + path.toStdString() + c.failure)
            << c.name;
    }
}

TEST(SmallFile, NothingThereIsNoFile) {
    TestFolder folder;
    EXPECT_FALSE(readSmallFile(folder.path("missing")).has_value());
    ASSERT_TRUE(QFile::link(folder.path("gone"), folder.path("dangling")));
    EXPECT_FALSE(readSmallFile(folder.path("dangling")).has_value());
}

TEST(SmallFile, AFileUpToTheLimitIsReadWholeAndALargerOneIsRefused) {
    const std::pair<qsizetype, bool> cases[] = {{0, true},   {1, true},    {99, true},
                                                {100, true}, {101, false}, {5000, false}};
    for (const auto& [size, read] : cases) {
        TestFolder folder;
        const QByteArray bytes(size, 'x');
        folder.write("list.dat", bytes);
        const QString path = folder.path("list.dat");
        if (read) {
            EXPECT_EQ(readSmallFile(path, 100), std::optional<QByteArray>(bytes)) << size;
        } else {
            EXPECT_EQ(failureOf([&] { readSmallFile(path, 100); }),
                      "Exception: " + path.toStdString() + " is larger than 100 bytes")
                << size;
        }
    }
    TestFolder folder;
    folder.write("big.ini", QByteArray(kMaxSmallFileBytes + 1, '\n'));
    EXPECT_EQ(failureOf([&] { readSmallFile(folder.path("big.ini")); }),
              "Exception: " + folder.path("big.ini").toStdString() + " is larger than 8 MB");
}

TEST(SmallFile, ALinkToARegularFileReadsThatFile) {
    TestFolder folder;
    folder.write("real.dat", "High\r\nLow\r\n");
    ASSERT_TRUE(QFile::link(folder.path("real.dat"), folder.path("link.dat")));
    EXPECT_EQ(readSmallFile(folder.path("link.dat")), std::optional<QByteArray>("High\r\nLow\r\n"));
}

}  // namespace
}  // namespace quorvel::store
