/*
 * Builds small folder trees in a temporary directory, scans them for language files and compares
 * the bare file names that come back. The fixture makes empty files and folders from relative
 * paths, and its root is new for each test, so nothing carries over from one tree to the next.
 */
#include "settings/language_scan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorvel::settings::scanLanguageFiles;

namespace {

class LanguageScanTest : public ::testing::Test {
  protected:
    void touch(const QString& relative) {
        const QString path = root_.path() + u'/' + relative;
        // QFile does not create missing folders, so the parents come first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void folder(const QString& relative) {
        ASSERT_TRUE(QDir().mkpath(root_.path() + u'/' + relative));
    }
    QString root() const { return root_.path(); }

  private:
    QTemporaryDir root_;
};

TEST_F(LanguageScanTest, ListsLanguageFilesOfEveryCaseAndNothingElse) {
    touch("English.lng");
    touch("Deutsch.LNG");
    touch("Mixed.Lng");
    touch("readme.txt");
    touch("English.lng.bak");
    // Neither a suffix after the extension nor the letters without a dot make a language file.
    touch("lng");
    touch(".hidden.lng");
    // A folder must not be listed, even when its name ends like a language file.
    folder("Folder.lng");

    QStringList found = scanLanguageFiles(root());
    // The order within one folder is left open, hence the sort.
    found.sort();
    EXPECT_EQ(found, (QStringList{"Deutsch.LNG", "English.lng", "Mixed.Lng"}));
}

TEST_F(LanguageScanTest, ListsFilesBeforeSubfoldersDepthFirstWithBareNames) {
    touch("English.lng");
    touch("more/Français.lng");
    touch("more/deeper/English.lng");
    touch("more/deeper/deepest/Suomi.lng");
    // Hidden folders are not entered, so the visible sub below .config stays unseen too.
    touch(".git/Hidden.lng");
    touch(".config/sub/Hidden.lng");

    const QStringList found = scanLanguageFiles(root());
    ASSERT_EQ(found.size(), 4) << found.join(u',').toStdString();
    // The folder's own file first; then the only subfolder, itself before its
    // subfolders, one level after the other.
    EXPECT_EQ(found, (QStringList{"English.lng", "Français.lng", "English.lng", "Suomi.lng"}));
}

TEST_F(LanguageScanTest, EachSubfolderIsScannedWholeBeforeTheNext) {
    touch("a/One.lng");
    touch("a/inner/Two.lng");
    touch("b/Three.lng");
    touch("b/inner/Four.lng");

    const QStringList found = scanLanguageFiles(root());
    ASSERT_EQ(found.size(), 4);
    // The file system decides which of a and b comes first, not the order
    // within each.
    const bool aFirst = found.front() == "One.lng";
    const QStringList expected = aFirst
                                     ? QStringList{"One.lng", "Two.lng", "Three.lng", "Four.lng"}
                                     : QStringList{"Three.lng", "Four.lng", "One.lng", "Two.lng"};
    EXPECT_EQ(found, expected);
}

TEST_F(LanguageScanTest, MissingFolderGivesNothingAndALinkLoopEnds) {
    EXPECT_TRUE(scanLanguageFiles(root() + "/nowhere").isEmpty());

    touch("loop/Loop.lng");
    // The link points back at its own parent; the scan must return and list Loop.lng once.
    ASSERT_TRUE(QFile::link(root() + "/loop", root() + "/loop/again"));
    const QStringList found = scanLanguageFiles(root());
    EXPECT_EQ(found, QStringList{"Loop.lng"});
}

}  // namespace
