#include "store/atomic_file.h"

#include "tests/store/test_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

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

}  // namespace
}  // namespace quorvel::store
