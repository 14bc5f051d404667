/*
 * Checks how documents reach the disk: a finished document replaces the old one, while a failure
 * leaves the folder as it was. Each test works in its own TempFolder and passes a lambda that
 * fills the stream, so the lambda decides whether the write succeeds, throws or runs out of space.
 * Listing the folder afterwards is what reveals leftover files.
 */
#include <gtest/gtest.h>

#include "export/document_file.h"
#include "export/export_errors.h"
#include "tests/export/export_fixture.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_size_limit.h"

namespace quorvel::exports::test {

namespace {

void writeText(std::ostream& out, const std::string& text) {
    out << text;
}

TEST(DocumentFile, ReplacesTheTargetWhenComplete) {
    TempFolder folder;
    const std::string path = folder.file("report.htm");
    writeDocumentFile(path, [](std::ostream& out) { writeText(out, "old"); });
    writeDocumentFile(path, [](std::ostream& out) { writeText(out, "new"); });
    EXPECT_EQ(readFile(path), "new");
    // Comparing the whole listing, not just the content, catches any helper file left beside the
    // target.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"report.htm"});
}

TEST(DocumentFile, AFailingWriterLeavesTheOldDocumentAndNoStrayFile) {
    TempFolder folder;
    const std::string path = folder.file("report.htm");
    writeDocumentFile(path, [](std::ostream& out) { writeText(out, "old"); });
    EXPECT_THROW(writeDocumentFile(path,
                                   [](std::ostream& out) {
                                       // Some output goes out before the throw, so the old content
                                       // must survive a write that had already begun.
                                       writeText(out, "half");
                                       throw EDatabaseError("maindb: read failed");
                                   }),
                 EDatabaseError);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"report.htm"});
}

TEST(DocumentFile, AFullDiskIsAWriteErrorAndLeavesNothingBehind) {
    TempFolder folder;
    const std::string path = folder.file("report.csv");
    const std::string big(1 << 20, 'x');
    EXPECT_EQ(quorvel::test::failureOf([&] {
                  // The limit is a local of this lambda, so it is gone before the folder is
                  // checked. One block of 1 MiB is already sixteen times the 64 KiB allowed.
                  const quorvel::test::FileSizeLimit limit(64 * 1024);
                  writeDocumentFile(path, [&](std::ostream& out) {
                      // The loop ends quietly once the stream has failed. The lambda throws
                      // nothing itself, so the EWriteError has to come from the code that called
                      // it.
                      for (int i = 0; i < 4 && out; ++i) {
                          out.write(big.data(), static_cast<std::streamsize>(big.size()));
                      }
                  });
              }),
              "EWriteError: Unable to write to " + path);
    EXPECT_TRUE(folder.names().empty());
}

TEST(DocumentFile, AMissingFolderCannotBeCreated) {
    TempFolder folder;
    // The folder in this path is never created; the end of the expected message is the system's
    // text for ENOENT.
    const std::string path = folder.file("nofolder/report.csv");
    EXPECT_EQ(quorvel::test::failureOf(
                  [&] { writeDocumentFile(path, [](std::ostream& out) { writeText(out, "x"); }); }),
              "EFCreateError: Cannot create file \"" + path + "\". No such file or directory");
}

TEST(DocumentFile, ViewDocumentsGetFreshNamesBeginningWithEXP) {
    TempFolder folder;
    const std::string first =
        writeTemporaryDocument(folder.path(), "htm", [](std::ostream& out) { out << "1"; });
    const std::string second =
        writeTemporaryDocument(folder.path(), "htm", [](std::ostream& out) { out << "2"; });
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(name.rfind("EXP", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".htm") << name;
    }
    EXPECT_EQ(readFile(second), "2");
    EXPECT_THROW(
        writeTemporaryDocument(folder.path(), "htm", [](std::ostream&) { throw EWriteError("x"); }),
        EWriteError);
    // The two are the documents written above; the third call threw and must add nothing.
    EXPECT_EQ(folder.names().size(), 2u) << "a failed view document is removed";
}

}  // namespace

}  // namespace quorvel::exports::test
