#include "app/database_backup.h"

#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using quorvel::app::backUpDatabase;
using quorvel::app::databaseBackupName;
using quorvel::app::generationName;

namespace {

class DatabaseBackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("program/backup"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("issues"));
        writeTable("Maindb.dbf", "main 1");
        writeTable("Subdb.dbf", "sub 1");
    }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    QString backupFolder() const { return path("program/backup"); }
    QString mainTable() const { return path("issues/Maindb.dbf"); }
    QString home() const {
        return backupFolder() + "/databases/" + databaseBackupName(path("issues"));
    }

    void writeTable(const QString& name, const QByteArray& bytes) {
        QFile file(path("issues/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Each change gets its own modification time, as edits seconds apart do.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(++changes_),
                                     QFileDevice::FileModificationTime));
    }

    QStringList generations() const {
        return QDir(home()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QByteArray copy(const QString& generation, const QString& name) const {
        QFile file(home() + u'/' + generation + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    static QDateTime at(int minute) { return QDateTime(QDate(2027, 1, 3), QTime(9, minute, 7)); }

    QTemporaryDir dir;
    int changes_ = 0;
};

TEST_F(DatabaseBackupTest, FoldersOfTheSameNameNeverMix) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/issues"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("b/issues"));
    const QString first = databaseBackupName(path("a/issues"));
    const QString second = databaseBackupName(path("b/issues"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith("issues-")) << first.toStdString();
    EXPECT_EQ(first.size(), QString("issues-").size() + 8);
    EXPECT_EQ(databaseBackupName(path("a/issues")), first) << "the same folder, the same name";
    EXPECT_EQ(databaseBackupName(path("a/x/../issues")), first) << "by its full path";
    EXPECT_EQ(generationName(at(5)), "2027-01-03_090507");
}

TEST_F(DatabaseBackupTest, ACopyIsTakenOnlyWhenATableChanged) {
    struct Step {
        const char* what;
        const char* mainBytes;  // written before the backup; null: unchanged
        const char* subBytes;
        int generations;  // afterwards
    };
    const Step steps[] = {
        {"the first backup", nullptr, nullptr, 1},
        {"nothing changed", nullptr, nullptr, 1},
        {"the main table changed", "main 2", nullptr, 2},
        {"the sub table changed", nullptr, "sub 2", 3},
        {"nothing changed again", nullptr, nullptr, 3},
    };
    int minute = 0;
    for (const Step& step : steps) {
        if (step.mainBytes != nullptr) {
            writeTable("Maindb.dbf", step.mainBytes);
        }
        if (step.subBytes != nullptr) {
            writeTable("Subdb.dbf", step.subBytes);
        }
        EXPECT_EQ(backUpDatabase(backupFolder(), mainTable(), at(++minute), 10), QString())
            << step.what;
        EXPECT_EQ(generations().size(), step.generations) << step.what;
    }
    EXPECT_EQ(generations(),
              (QStringList{generationName(at(1)), generationName(at(3)), generationName(at(4))}));
    EXPECT_EQ(copy(generationName(at(1)), "Maindb.dbf"), "main 1");
    EXPECT_EQ(copy(generationName(at(1)), "Subdb.dbf"), "sub 1");
    EXPECT_EQ(copy(generationName(at(4)), "Maindb.dbf"), "main 2");
    EXPECT_EQ(copy(generationName(at(4)), "Subdb.dbf"), "sub 2");
}

TEST_F(DatabaseBackupTest, OnlyTheNewestGenerationsAreKept) {
    for (int minute = 1; minute <= 6; ++minute) {
        writeTable("Maindb.dbf", "main " + QByteArray::number(minute));
        ASSERT_EQ(backUpDatabase(backupFolder(), mainTable(), at(minute), 3), QString());
    }
    EXPECT_EQ(generations(),
              (QStringList{generationName(at(4)), generationName(at(5)), generationName(at(6))}));
    EXPECT_EQ(copy(generationName(at(4)), "Maindb.dbf"), "main 4");
    // Folders of other names in a database's backups are not generations.
    ASSERT_TRUE(QDir(home()).mkdir("notes"));
    writeTable("Maindb.dbf", "main 7");
    ASSERT_EQ(backUpDatabase(backupFolder(), mainTable(), at(7), 3), QString());
    EXPECT_TRUE(QFileInfo(home() + "/notes").isDir());
}

TEST_F(DatabaseBackupTest, ADatabaseWithoutSubIssueTableIsCopiedAsItIs) {
    ASSERT_TRUE(QFile::remove(path("issues/Subdb.dbf")));
    ASSERT_EQ(backUpDatabase(backupFolder(), mainTable(), at(1), 10), QString());
    EXPECT_EQ(QDir(home() + u'/' + generationName(at(1))).entryList(QDir::Files),
              QStringList{"Maindb.dbf"});
}

TEST_F(DatabaseBackupTest, AFailedBackupIsToldAndLeavesNoHalfGeneration) {
    ASSERT_EQ(backUpDatabase(backupFolder(), mainTable(), at(1), 10), QString());
    writeTable("Maindb.dbf", QByteArray(4096, 'm'));
    QString failure;
    {
        // A disk that is full after a few bytes.
        const quorvel::test::FileSizeLimit limit(100);
        failure = backUpDatabase(backupFolder(), mainTable(), at(2), 10);
    }
    EXPECT_EQ(failure, "The backup of the database in " + path("issues") +
                           " failed: Maindb.dbf could not be copied");
    EXPECT_EQ(generations(), QStringList{generationName(at(1))});
    EXPECT_EQ(copy(generationName(at(1)), "Maindb.dbf"), "main 1");
    // The next start tries again.
    EXPECT_EQ(backUpDatabase(backupFolder(), mainTable(), at(3), 10), QString());
    EXPECT_EQ(generations().size(), 2);
}

}  // namespace
