#include "store/list_file.h"

#include "engine/errors.h"
#include "store/bounded_file.h"
#include "test_folder.h"
#include "tests/support/failure_of.h"
#include "tests/support/unreadable_small_files.h"

#include <gtest/gtest.h>

using quorvel::test::failureOf;

namespace quorvel::store {
namespace {

using testing::TestFolder;

// CR LF counts as one line end, but LF CR as two, hence two blank entries. A line end closes an
// entry rather than opening another, so High with or without one gives the same list.
TEST(ListFile, ReadingSplitsAtAnyLineEndAndKeepsBlankLines) {
    const std::pair<QByteArray, QStringList> cases[] = {
        {"High\r\nLow\r\n", {"High", "Low"}},
        {"High\nLow", {"High", "Low"}},
        {"High\rLow\r", {"High", "Low"}},
        {"a\r\n\r\nb\n\nc\r\rd", {"a", "", "b", "", "c", "", "d"}},
        {"\r\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\r", {"", ""}},
        {"", {}},
        {" padded \r\n", {" padded "}},
    };
    const TextCodec codec;
    for (const auto& [bytes, entries] : cases) {
        TestFolder folder;
        folder.write("priority.dat", bytes);
        const auto read = readListFile(folder.path("priority.dat"), codec);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, entries) << bytes.toStdString();
    }
}

TEST(ListFile, AMissingFileIsNoListNotAnEmptyOne) {
    TestFolder folder;
    const TextCodec codec;
    EXPECT_FALSE(readListFile(folder.path("result.dat"), codec).has_value());
    folder.write("result.dat", "");
    EXPECT_EQ(readListFile(folder.path("result.dat"), codec), QStringList());
}

TEST(ListFile, OnlyARegularFileOfAtMost8MbIsRead) {
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        TestFolder folder;
        const QString path = folder.path("priority.dat");
        const std::string name = QFile::encodeName(path).toStdString();
        ASSERT_TRUE(unreadable.make(name)) << unreadable.name;
        const std::string before = test::whatIsAt(name);
        EXPECT_EQ(failureOf([&] { readListFile(path, TextCodec()); }),
                  "Exception: " + name + unreadable.failure)
            << unreadable.name;
        // Its own type, so that a caller keeps the file rather than rewriting it.
        EXPECT_THROW(readListFile(path, TextCodec()), RefusedSmallFile) << unreadable.name;
        EXPECT_EQ(test::whatIsAt(name), before) << unreadable.name;
    }
}

// Each CR or LF inside an entry becomes one blank, so an entry never turns into two lines; a CR LF
// pair leaves two blanks.
TEST(ListFile, WritingEndsEveryEntryWithCrLf) {
    const std::pair<QStringList, QByteArray> cases[] = {
        {{"High", "", "Low"}, "High\r\n\r\nLow\r\n"},
        {{}, ""},
        {{""}, "\r\n"},
        {{"two\r\nlines", "x\ny"}, "two  lines\r\nx y\r\n"},
    };
    const TextCodec codec;
    for (const auto& [entries, bytes] : cases) {
        TestFolder folder;
        writeListFile(folder.path("status.dat"), entries, codec);
        EXPECT_EQ(folder.read("status.dat"), bytes);
    }
}

TEST(ListFile, EntriesAreEightBitTextInTheCodePage) {
    TestFolder folder;
    const TextCodec codec;
    const QStringList entries{QString::fromUtf8("Sévère"), QString::fromUtf8("€ 5"), "Ok"};
    writeListFile(folder.path("severity.dat"), entries, codec);
    // The euro sign is the single byte 0x80, as in Windows-1252. A hex escape swallows any hex
    // digits after it, so the letter following one matters when these literals are changed.
    EXPECT_EQ(folder.read("severity.dat"), "S\xE9v\xE8re\r\n\x80 5\r\nOk\r\n");
    EXPECT_EQ(readListFile(folder.path("severity.dat"), codec), entries);
}

TEST(ListFile, ARefusedWriteKeepsTheOldFileAndNamesThePath) {
    TestFolder folder;
    folder.write("blocker", "a file, not a folder");
    // The parent of this path is a file, so the write fails whatever the user's permissions are.
    const QString path = folder.path("blocker/status.dat");
    EXPECT_EQ(failureOf([&] { writeListFile(path, {"Open"}, TextCodec()); }),
              "Exception: Unable to write to " + path.toStdString());
    EXPECT_EQ(folder.read("blocker"), "a file, not a folder");
}

}  // namespace
}  // namespace quorvel::store
