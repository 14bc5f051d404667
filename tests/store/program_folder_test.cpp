/*
 * Checks how file names written without care for case or separator are turned into real paths. The
 * lookup compares against what is on disk, whereas the joining functions are given paths that need
 * not exist.
 */
#include "store/program_folder.h"

#include "test_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using testing::TestFolder;

// Parts found on disk take the spelling they have there, and the rest stays as asked:
// language/langDeutsch.lng gets the folder's capital L although the file does not exist.
TEST(ProgramFolder, FilesAreFoundWithoutRegardToCase) {
    TestFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.path("Language")));
    folder.write("MAINDB.DBF", "");
    folder.write("Language/langEnglish.lng", "");
    folder.write("priority.dat", "");

    const std::pair<const char*, const char*> cases[] = {
        {"Maindb.dbf", "MAINDB.DBF"},
        {"maindb.dbf", "MAINDB.DBF"},
        {"priority.dat", "priority.dat"},
        {"PRIORITY.DAT", "priority.dat"},
        {"language/LANGENGLISH.lng", "Language/langEnglish.lng"},
        {"language\\langenglish.lng", "Language/langEnglish.lng"},
        {"language/langDeutsch.lng", "Language/langDeutsch.lng"},
        {"status.dbf", "status.dbf"},
        {"Backup/x.dat", "Backup/x.dat"},
    };
    for (const auto& [asked, found] : cases) {
        EXPECT_EQ(findIgnoringCase(folder.path(), asked), folder.path(found)) << asked;
    }
}

// The two files can only exist side by side on a case-sensitive file system, which this test
// needs.
TEST(ProgramFolder, AnExactSpellingWinsOverOthers) {
    TestFolder folder;
    folder.write("Status.dbf", "1");
    folder.write("status.dbf", "2");
    EXPECT_EQ(findIgnoringCase(folder.path(), "status.dbf"), folder.path("status.dbf"));
    EXPECT_EQ(findIgnoringCase(folder.path(), "Status.dbf"), folder.path("Status.dbf"));
}

TEST(ProgramFolder, JoiningReadsBackslashesAsSeparators) {
    EXPECT_EQ(joinProgramPath("/opt/quorvel/", "data\\Maindb.dbf"), "/opt/quorvel/data/Maindb.dbf");
    EXPECT_EQ(joinProgramPath("/opt/quorvel", "data/Maindb.dbf"), "/opt/quorvel/data/Maindb.dbf");
    EXPECT_EQ(joinProgramPath("/opt/quorvel/", "Maindb.dbf"), "/opt/quorvel/Maindb.dbf");
    // Repeated separators at the end shrink to one, and the root does not gain a second.
    EXPECT_EQ(withTrailingSeparator("/opt/q//"), "/opt/q/");
    EXPECT_EQ(withTrailingSeparator("/"), "/");
}

}  // namespace
}  // namespace quorvel::store
