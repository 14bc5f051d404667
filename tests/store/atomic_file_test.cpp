#include "store/atomic_file.h"

#include "store/read_only_notice.h"
#include "tests/store/test_folder.h"
#include "tests/support/failure_of.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using quorvel::test::failureOf;
using testing::TestFolder;

// What a symbolic link holds, as written; empty when `path` is no link.
QString linkText(const QString& path) {
    char held[4096] = {};
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), held, sizeof held - 1);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(held, length));
}

// Every name in `folder`, links and hidden files included, in byte order.
QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Unsorted);
    names.sort();
    return names;
}

// A settings or list file kept elsewhere and reached through a symbolic link
// (or a chain of them) in the program folder.
struct LinkCase {
    const char* name;
    // What the link in the program folder holds: a path to the real file,
    // relative to the program folder or absolute ("<root>" stands for the
    // test folder).
    QString linkTarget;
    // Whether a second link sits between the first one and the real file.
    bool chained;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

class AtomicFileThroughALink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AtomicFileThroughALink, WritesTheTargetAndKeepsTheLink) {
    const LinkCase& c = GetParam();
    TestFolder root;
    ASSERT_TRUE(QDir(root.path()).mkpath("program"));
    ASSERT_TRUE(QDir(root.path()).mkpath("shared"));
    root.write("shared/Quorvel.ini", "[Settings]\nold=1\n");
    ASSERT_TRUE(QFile::setPermissions(root.path("shared/Quorvel.ini"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    if (c.chained) {
        ASSERT_TRUE(QFile::link("Quorvel.ini", root.path("shared/current.ini")));
    }
    QString linkTarget = c.linkTarget;
    linkTarget.replace("<root>", root.path().chopped(1));
    const QString link = root.path("program/Quorvel.ini");
    ASSERT_EQ(::symlink(QFile::encodeName(linkTarget).constData(), QFile::encodeName(link)), 0);

    writeFileAtomically(link, "[Settings]\nnew=2\n");

    EXPECT_EQ(root.read("shared/Quorvel.ini"), "[Settings]\nnew=2\n");
    EXPECT_EQ(root.read("program/Quorvel.ini"), "[Settings]\nnew=2\n");
    // The link is still a link, holding the same text, and the file it leads
    // to kept its permissions.
    EXPECT_EQ(linkText(link), linkTarget);
    if (c.chained) {
        EXPECT_EQ(linkText(root.path("shared/current.ini")), "Quorvel.ini");
    }
    EXPECT_FALSE(QFileInfo(root.path("shared/Quorvel.ini")).isSymLink());
    EXPECT_EQ(QFile::permissions(root.path("shared/Quorvel.ini")) &
                  (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                   QFile::ReadOther | QFile::WriteOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // No temporary file is left beside the link or beside the real file.
    EXPECT_EQ(entries(root.path("program")), QStringList{"Quorvel.ini"});
    const QStringList shared =
        c.chained ? QStringList{"Quorvel.ini", "current.ini"} : QStringList{"Quorvel.ini"};
    EXPECT_EQ(entries(root.path("shared")), shared);
}

INSTANTIATE_TEST_SUITE_P(Links, AtomicFileThroughALink,
                         ::testing::Values(LinkCase{"relative", "../shared/Quorvel.ini", false},
                                           LinkCase{"absolute", "<root>/shared/Quorvel.ini", false},
                                           LinkCase{"chain_of_two", "../shared/current.ini", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link made ahead of its file (say, to a share not yet written) gets the
// file at the place it names, and stays a link.
TEST(AtomicFileThroughADanglingLink, CreatesTheFileItNamesAndKeepsTheLink) {
    TestFolder root;
    ASSERT_TRUE(QDir(root.path()).mkpath("program"));
    ASSERT_TRUE(QDir(root.path()).mkpath("shared"));
    const QString link = root.path("program/Quorvel.ini");
    ASSERT_TRUE(QFile::link("../shared/Quorvel.ini", link));

    writeFileAtomically(link, "[Settings]\nnew=2\n");

    EXPECT_EQ(linkText(link), "../shared/Quorvel.ini");
    EXPECT_EQ(root.read("shared/Quorvel.ini"), "[Settings]\nnew=2\n");
    EXPECT_EQ(entries(root.path("program")), QStringList{"Quorvel.ini"});
    EXPECT_EQ(entries(root.path("shared")), QStringList{"Quorvel.ini"});
}

// What lies where a write is aimed, directly or at the end of a link.
enum class Destination { RegularFile, Nothing, Folder, Fifo, Socket, NullDevice, LinkLoop };

struct DestinationCase {
    const char* name;
    Destination destination;
    // Whether the program folder's file is a link to the destination, which
    // then lies in another folder (or is /dev/null).
    bool throughLink;
    // The failure after "Exception: Unable to write to <path>", with
    // "<destination>" standing for the destination's path; empty when the
    // write succeeds.
    const char* failure;
};

void PrintTo(const DestinationCase& c, std::ostream* out) {
    *out << c.name;
}

void makeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

// The kind and device number of what is at `path`, links not followed; zero
// when nothing is there.
std::pair<mode_t, dev_t> kindOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return {0, 0};
    }
    return {st.st_mode & S_IFMT, st.st_rdev};
}

class AtomicFileDestination : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(AtomicFileDestination, OnlyARegularFileOrANewOneIsWritten) {
    const DestinationCase& c = GetParam();
    TestFolder root;
    ASSERT_TRUE(QDir(root.path()).mkpath("program"));
    ASSERT_TRUE(QDir(root.path()).mkpath("elsewhere"));
    const QString path = root.path("program/maingrd.dat");
    QString destination = c.throughLink ? root.path("elsewhere/target") : path;
    switch (c.destination) {
        case Destination::RegularFile:
            root.write(c.throughLink ? "elsewhere/target" : "program/maingrd.dat", "old");
            break;
        case Destination::Nothing:
            break;
        case Destination::Folder:
            ASSERT_TRUE(QDir().mkdir(destination));
            ASSERT_TRUE(QDir().mkdir(destination + "/inside"));
            break;
        case Destination::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(destination).constData(), 0600), 0);
            break;
        case Destination::Socket:
            makeSocket(destination);
            break;
        case Destination::NullDevice:
            destination = "/dev/null";
            break;
        case Destination::LinkLoop:
            ASSERT_TRUE(QFile::link(path, destination));
            break;
    }
    if (c.throughLink) {
        ASSERT_TRUE(QFile::link(destination, path));
    }
    const auto kindBefore = kindOf(destination);
    const QStringList elsewhereBefore = entries(root.path("elsewhere"));

    const std::string failure = failureOf([&] { writeFileAtomically(path, "new"); });

    if (*c.failure == '\0') {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(kindOf(destination).first, S_IFREG);
        QFile written(destination);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), "new");
    } else {
        QString expected = QString::fromLatin1(c.failure);
        expected.replace("<destination>", destination);
        EXPECT_EQ(failure,
                  "Exception: Unable to write to " + path.toStdString() + expected.toStdString());
        EXPECT_EQ(kindOf(destination), kindBefore) << "what was there is left as it was";
        if (c.destination == Destination::Folder) {
            EXPECT_EQ(entries(destination), QStringList{"inside"});
        }
    }
    if (c.throughLink) {
        EXPECT_EQ(linkText(path), destination);
    }
    // No temporary file is left in either folder, nor beside /dev/null.
    EXPECT_EQ(entries(root.path("program")), QStringList{"maingrd.dat"});
    const bool created = c.throughLink && c.destination == Destination::Nothing;
    EXPECT_EQ(entries(root.path("elsewhere")), created ? QStringList{"target"} : elsewhereBefore);
    if (c.destination == Destination::NullDevice) {
        EXPECT_EQ(QDir("/dev").entryList({"null.tmp-*"}, QDir::System | QDir::Files),
                  QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AtomicFileDestination,
    ::testing::Values(
        DestinationCase{"regular_file", Destination::RegularFile, false, ""},
        DestinationCase{"nothing_yet", Destination::Nothing, false, ""},
        DestinationCase{"folder", Destination::Folder, false, ": it is not a regular file"},
        DestinationCase{"fifo", Destination::Fifo, false, ": it is not a regular file"},
        DestinationCase{"socket", Destination::Socket, false, ": it is not a regular file"},
        DestinationCase{"link_to_a_regular_file", Destination::RegularFile, true, ""},
        DestinationCase{"dangling_link", Destination::Nothing, true, ""},
        DestinationCase{"link_to_a_folder", Destination::Folder, true,
                        ": <destination> is not a regular file"},
        DestinationCase{"link_to_a_fifo", Destination::Fifo, true,
                        ": <destination> is not a regular file"},
        DestinationCase{"link_to_a_socket", Destination::Socket, true,
                        ": <destination> is not a regular file"},
        DestinationCase{"link_to_dev_null", Destination::NullDevice, true,
                        ": <destination> is not a regular file"},
        DestinationCase{"links_in_a_loop", Destination::LinkLoop, true,
                        ": too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file kept by someone else (root writing a user's settings file) keeps its
// owner, group and permissions when it is replaced.
TEST(AtomicFileReplacing, KeepsTheOwnerGroupAndPermissions) {
    TestFolder folder;
    folder.write("Quorvel.ini", "old");
    const QByteArray name = QFile::encodeName(folder.path("Quorvel.ini"));
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (owner == 0) {
        // Root can give the file away; an ordinary user keeps its own.
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        owner = nobody->pw_uid;
        group = nobody->pw_gid;
        ASSERT_EQ(::chown(name.constData(), owner, group), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);

    writeFileAtomically(folder.path("Quorvel.ini"), "new");

    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.read("Quorvel.ini"), "new");
}

TEST(AtomicFileTemporaryName, HasTheFormTheLeftoverSweepLooksFor) {
    EXPECT_EQ(temporaryFileName("/p/Quorvel.ini", 4321, 17), "/p/Quorvel.ini.tmp-4321-17");
    EXPECT_TRUE(isTemporaryFileName("Quorvel.ini.tmp-4321-17"));
    EXPECT_TRUE(isTemporaryFileName("maingrd.dat.tmp-1-0"));
    EXPECT_TRUE(isTemporaryFileName("a.tmp-1-4294967295"));
    for (const char* other :
         {"Quorvel.ini", "Quorvel.ini.tmp-4321", "Quorvel.ini.tmp-4321-", "Quorvel.ini.tmp--17",
          ".tmp-4321-17", "Quorvel.ini.TMP-4321-17", "Quorvel.ini.tmp-43a1-17",
          "Quorvel.ini.tmp-4321-17.bak", "Quorvel.ini.tmp-04321-17", "Quorvel.ini.tmp-0-17",
          "Quorvel.ini.tmp-4321-017", "Quorvel.ini.tmp-4321-17-2",
          "Quorvel.ini.tmp-4321-42949672950", "Quorvel.ini-tmp-4321-17"}) {
        EXPECT_FALSE(isTemporaryFileName(other)) << other;
    }
}

}  // namespace
}  // namespace quorvel::store
