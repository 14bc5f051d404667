#include "store/program_folder_choice.h"

#include "test_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using testing::TestFolder;

TEST(ProgramFolderChoice, AnInstalledOrUnwritableProgramKeepsItsFilesInTheUsersDataFolder) {
    struct Case {
        const char* name;
        bool shared;       // ../share/quorvel beside the executable's folder
        bool settings;     // Quorvel.ini in the executable's folder
        bool writable;     // the executable's folder may be written
        bool dataHome;     // the program folder is in the user's data folder
        const char* from;  // laid out from: "", "shared" or "bin"
    };
    const Case cases[] = {
        {"the run script's program folder", false, true, true, false, ""},
        {"a build tree's program folder", false, false, true, false, ""},
        {"an install under /usr, for a user", true, false, false, true, "shared"},
        {"an install, run by root who may write bin/", true, false, true, true, "shared"},
        {"a program folder beside an install's shared files", true, true, true, false, ""},
        {"a program folder that cannot be written", false, true, false, true, "bin"},
    };
    for (const Case& c : cases) {
        TestFolder root;
        ASSERT_TRUE(QDir().mkpath(root.path("bin")));
        if (c.shared) {
            ASSERT_TRUE(QDir().mkpath(root.path("share/quorvel")));
        }
        if (c.settings) {
            root.write("bin/quorvel.INI", "[Settings]\n");
        }
        const ProgramFolderChoice choice =
            chooseProgramFolder(root.path("bin"), root.path("home/.local/share"), c.writable);
        EXPECT_EQ(choice.folder,
                  c.dataHome ? root.path("home/.local/share/Quorvel/") : root.path("bin/"))
            << c.name;
        const QString from = QString::fromLatin1(c.from);
        EXPECT_EQ(choice.layOutFrom, from.isEmpty()                    ? QString()
                                     : from == QLatin1String("shared") ? root.path("share/quorvel")
                                                                       : root.path("bin"))
            << c.name;
    }
}

TEST(ProgramFolderChoice, LayingOutCopiesOnlyWhatIsMissingAndNeverTheProgram) {
    TestFolder shared;
    ASSERT_TRUE(QDir().mkpath(shared.path("language")));
    ASSERT_TRUE(QDir().mkpath(shared.path("attachments")));
    shared.write("Quorvel.ini", "[Settings]\nIDFlag=m\n");
    shared.write("priority.dat", "High\r\n");
    shared.write("language/langEnglish.lng", "[Tmainfrm]\n");
    shared.write("quorvel", "an executable");
    QFile::setPermissions(shared.path("quorvel"), QFile::ReadOwner | QFile::ExeOwner);
    // An install's files are read-only; the user's copies must not be.
    QFile::setPermissions(shared.path("priority.dat"), QFile::ReadOwner | QFile::ReadOther);

    TestFolder home;
    ASSERT_TRUE(QDir().mkpath(home.path("Quorvel/Language")));
    home.write("Quorvel/QUORVEL.INI", "[Settings]\nIDFlag=z\n");
    layOutMissingFiles(shared.path(), home.path("Quorvel"));

    EXPECT_EQ(home.read("Quorvel/QUORVEL.INI"), "[Settings]\nIDFlag=z\n") << "kept";
    EXPECT_EQ(QDir(home.path("Quorvel")).entryList(QDir::Files).filter(".ini", Qt::CaseInsensitive),
              QStringList{"QUORVEL.INI"});
    EXPECT_EQ(home.read("Quorvel/priority.dat"), "High\r\n");
    EXPECT_TRUE(QFile::permissions(home.path("Quorvel/priority.dat")) & QFile::WriteOwner);
    EXPECT_EQ(home.read("Quorvel/Language/langEnglish.lng"), "[Tmainfrm]\n")
        << "into the folder that is there, whatever its letter case";
    EXPECT_TRUE(QFileInfo(home.path("Quorvel/attachments")).isDir());
    EXPECT_FALSE(QFile::exists(home.path("Quorvel/quorvel")));

    // A second start copies nothing over what the user changed.
    home.write("Quorvel/priority.dat", "Urgent\r\n");
    layOutMissingFiles(shared.path(), home.path("Quorvel"));
    EXPECT_EQ(home.read("Quorvel/priority.dat"), "Urgent\r\n");
}

}  // namespace
}  // namespace quorvel::store
