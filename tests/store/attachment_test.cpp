#include "store/attachment.h"

#include "test_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using testing::TestFolder;

class AttachmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(program.path("attachments")));
        program.write("attachments/Plan.pdf", "%PDF");
        program.write("notes.txt", "n");
        program.write("http_log.txt", "h");
    }
    TestFolder program;
};

TEST_F(AttachmentTest, ValuesNameFilesLinksBothOrNeither) {
    struct Case {
        const char* value;
        bool file;
        bool link;
    };
    const Case cases[] = {
        {"attachments/Plan.pdf", true, false},
        {"attachments\\Plan.pdf", true, false},  // stored on Windows
        {"ATTACHMENTS\\plan.PDF", true, false},  // and spelt in another case there
        {"notes.txt", true, false},
        {"http_log.txt", true, false},  // a file, though it begins with http
        {"https://example.org/issue/7", false, true},
        {"http://example.org", false, true},
        {"http://", false, true},  // the desktop says what is wrong with it
        {"HTTP://example.org", false, false},
        {"Http://example.org", false, false},
        {"httpS://example.org", false, false},
        {"httpx:evil", false, false},
        {"http:evil", false, false},
        {"http:/example.org", false, false},
        {"https:example.org", false, false},
        {" http://example.org", false, false},
        {"http", false, false},
        {"htt", false, false},
        {"attachments", false, false},  // a folder is no attachment
        {"missing.doc", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attachmentFileExists(program.path(), c.value), c.file) << c.value;
        EXPECT_EQ(isWebLink(c.value), c.link) << c.value;
    }
}

TEST_F(AttachmentTest, TheFilePathJoinsTheProgramFolderWithTheValue) {
    EXPECT_EQ(attachmentFilePath(program.path(), "attachments\\Plan.pdf"),
              program.path("attachments/Plan.pdf"));
    EXPECT_EQ(attachmentFilePath(program.path(), "attachments\\PLAN.pdf"),
              program.path("attachments/Plan.pdf"));
    // No such file exists, so there is no on-disk spelling to adopt and just the backslash
    // changes.
    EXPECT_EQ(attachmentFilePath(program.path(), "new\\file.txt"), program.path("new/file.txt"));
}

TEST_F(AttachmentTest, APickedFileIsStoredRelativeToTheProgramFolderWithSlashes) {
    const QString folder = program.path();
    EXPECT_EQ(attachmentValueFor(folder, program.path("attachments/Plan.pdf")),
              "attachments/Plan.pdf");
    EXPECT_EQ(attachmentValueFor(folder, program.path("notes.txt")), "notes.txt");
    // An empty pick must stay empty rather than turn into a path to the folder itself.
    EXPECT_EQ(attachmentValueFor(folder, ""), "");

    // Outside the program folder: a path that joining still resolves.
    TestFolder outside;
    outside.write("far.txt", "f");
    const QString value = attachmentValueFor(folder, outside.path("far.txt"));
    EXPECT_TRUE(value.startsWith("../")) << value.toStdString();
    EXPECT_TRUE(attachmentFileExists(folder, value)) << value.toStdString();
}

}  // namespace
}  // namespace quorvel::store
