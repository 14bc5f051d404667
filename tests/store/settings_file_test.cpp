#include "store/settings_file.h"

#include "engine/errors.h"
#include "store/settings_keys.h"
#include "test_folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include "tests/support/failure_of.h"
#include "tests/support/file_size_limit.h"

using quorvel::test::failureOf;

namespace quorvel::store {
namespace {

using testing::TestFolder;
namespace k = keys;

class SettingsFileTest : public ::testing::Test {
  protected:
    // Each call overwrites the same Quorvel.ini, so a loop over cases starts every round from
    // known contents.
    SettingsFile settingsWith(const QByteArray& contents) {
        folder.write("Quorvel.ini", contents);
        return SettingsFile(folder.path("Quorvel.ini"));
    }
    QByteArray fileBytes() const { return folder.read("Quorvel.ini"); }

    TestFolder folder;
};

struct IntegerCase {
    const char* stored;  // nullptr: no key at all
    int defaultValue;
    int expected;
};

// Hex is marked by 0x or a dollar sign and covers 32 bits, so $FFFFFFFF wraps to -1 while
// $100000000 falls back to the default. Decimal is held to the signed range: 2147483648 is one too
// many and gives 5. Text that is only partly a number, such as 12abc, also yields the default.
TEST_F(SettingsFileTest, IntegersReadDecimalOrHexAndFallBackToTheDefault) {
    const IntegerCase cases[] = {
        {"0x20", 0, 32},
        {"0X1f", 0, 31},
        {"$1F", 0, 31},
        {"$ff", 0, 255},
        {"-1", 0, -1},
        {"+7", 0, 7},
        {"abc", 0, 0},
        {"abc", 740, 740},
        {"", 740, 740},
        {"0x", 5, 5},
        {"$", 5, 5},
        {"12abc", 5, 5},
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, -2147483647 - 1},
        {"2147483648", 5, 5},
        {"$FFFFFFFF", 0, -1},
        {"$100000000", 5, 5},
        {"  42  ", 0, 42},
        {nullptr, 940, 940},
    };
    for (const IntegerCase& c : cases) {
        // A null pointer leaves the line out altogether, which is a different case from a key with
        // an empty value.
        const QByteArray line = c.stored ? QByteArray("Top=") + c.stored + "\n" : QByteArray();
        const SettingsFile settings = settingsWith("[Position]\n" + line);
        EXPECT_EQ(settings.readInteger(k::kPosition, k::kTop, c.defaultValue), c.expected)
            << "stored: " << (c.stored ? c.stored : "(absent)");
    }
}

// The value goes through the integer rules first, so yes is not a number and returns the default,
// here true, and not because it says yes. An empty value likewise follows the default both ways.
TEST_F(SettingsFileTest, BooleansAreIntegersWithAnythingButZeroTrue) {
    struct BoolCase {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    const BoolCase cases[] = {
        {"1", false, true},  {"0", true, false},  {"2", false, true},
        {"-1", false, true}, {"", true, true},    {"", false, false},
        {"yes", true, true}, {"$0", true, false}, {nullptr, true, true},
    };
    for (const BoolCase& c : cases) {
        const QByteArray line = c.stored ? QByteArray("SubPanel=") + c.stored + "\n" : "";
        const SettingsFile settings = settingsWith("[Position]\r\n" + line);
        EXPECT_EQ(settings.readBool(k::kPosition, k::kSubPanel, c.defaultValue), c.expected)
            << "stored: " << (c.stored ? c.stored : "(absent)");
    }
}

// The match is case-sensitive, unlike that of section and key names, and 1 does not count. These
// files end without a line end, so the last line must be read as well.
TEST_F(SettingsFileTest, OnlyTheExactTextYesMeansMaximized) {
    const std::pair<const char*, bool> cases[] = {
        {"Yes", true}, {"yes", false}, {"YES", false}, {"No", false}, {"1", false}, {"", false},
    };
    for (const auto& [stored, maximized] : cases) {
        const SettingsFile settings = settingsWith(QByteArray("[Position]\nFullSize=") + stored);
        EXPECT_EQ(settings.readWindowState(k::kPosition, k::kFullSize), maximized) << stored;
    }
    EXPECT_FALSE(SettingsFile(folder.path("none.ini")).readWindowState(k::kPosition, k::kFullSize));
}

// A key with nothing after the equals sign returns empty text, not the default. Blanks around a
// value are trimmed, and backslashes come back as stored.
TEST_F(SettingsFileTest, TextReadsDistinguishEmptyFromAbsent) {
    const SettingsFile settings = settingsWith(
        "[Settings]\nIDFlag=\nClosed=  Done  \nLanguage=langDeutsch.lng\n"
        "[Database]\nLastUsed=data\\Maindb.dbf\n");
    EXPECT_EQ(settings.readString(k::kSettings, k::kIDFlag, k::kIDFlagDefault), "");
    EXPECT_EQ(settings.readString(k::kSettings, k::kClosed, k::kClosedDefault), "Done");
    EXPECT_EQ(settings.readString(k::kSettings, k::kLanguage, ""), "langDeutsch.lng");
    EXPECT_EQ(settings.readString(k::kSettings, k::kOpenSite, "none"), "none");
    EXPECT_EQ(settings.readString(k::kDatabase, k::kLastUsed, k::kLastUsedDefault),
              "data\\Maindb.dbf");
    // A missing section behaves like a missing key and gives the default.
    EXPECT_EQ(settings.readString(k::kColors, "Open", k::kStatusColourDefault), "clSilver");
    EXPECT_TRUE(settings.keyExists(k::kSettings, k::kIDFlag));
    EXPECT_FALSE(settings.keyExists(k::kSettings, k::kOpenSite));
    EXPECT_FALSE(settings.keyExists(k::kSavedSession, k::kFilterString));
}

TEST_F(SettingsFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
    const SettingsFile settings =
        settingsWith("[colors]\nIn Progress=clRed\n[POSITION]\ntop=12\n[Settings]\nCLOSED=x\n");
    EXPECT_EQ(settings.readString("Colors", "IN PROGRESS", "clSilver"), "clRed");
    EXPECT_EQ(settings.readString("COLORS", "in progress", "clSilver"), "clRed");
    EXPECT_EQ(settings.readInteger(k::kPosition, k::kTop, 0), 12);
    EXPECT_TRUE(settings.keyExists("settings", "Closed"));
}

// The search stops at the first matching section: other stands only in the second copy, so it
// counts as absent although the file contains it.
TEST_F(SettingsFileTest, TheFirstOfTwoEqualKeysOrSectionsCounts) {
    const SettingsFile settings = settingsWith("[A]\nk=1\nK=2\n[a]\nk=3\nother=4\n");
    EXPECT_EQ(settings.readString("A", "k", ""), "1");
    EXPECT_EQ(settings.readString("A", "other", "none"), "none");
}

// The cut applies on reading: 3000 characters are stored in the file and the first 2047 are
// returned.
TEST_F(SettingsFileTest, ValuesReadCutTo2047Characters) {
    const QByteArray longValue(3000, 'x');
    const SettingsFile settings = settingsWith("[SavedSession]\nFilterString=" + longValue);
    const QString read = settings.readString(k::kSavedSession, k::kFilterString, "");
    EXPECT_EQ(read.size(), 2047);
    EXPECT_EQ(read, QString(2047, u'x'));
}

TEST_F(SettingsFileTest, AMissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
    SettingsFile settings(folder.path("Quorvel.ini"));
    EXPECT_EQ(settings.readInteger(k::kPosition, k::kHeight, k::kHeightDefault), 740);
    EXPECT_TRUE(settings.readBool(k::kPosition, k::kSubPanel, k::kSubPanelDefault));
    // Reading must not create the file; only a write does.
    EXPECT_FALSE(QFile::exists(settings.path()));

    // Sections appear in the order they were first written. A new file gets LF line ends, true is
    // stored as 1, and the window state as the word Yes.
    settings.writeBool(k::kSettings, k::kOpenSite, true);
    settings.writeInteger(k::kDatabase, k::kNeedBackup, -1);
    settings.writeWindowState(k::kPosition, k::kFullSize, true);
    // Position was written in between, yet this key joins the existing Database section instead of
    // opening a second one at the end.
    settings.writeString(k::kDatabase, k::kLastUsed, "Maindb.dbf");
    EXPECT_EQ(fileBytes(),
              "[Settings]\nOpenSite=1\n[Database]\nNeedBackup=-1\nLastUsed=Maindb.dbf\n"
              "[Position]\nFullSize=Yes\n");
    EXPECT_TRUE(settings.readWindowState(k::kPosition, k::kFullSize));
    EXPECT_EQ(settings.readInteger(k::kDatabase, k::kNeedBackup, 0), -1);
}

// The whole file before and after is given as bytes, so a case also catches unwanted changes to
// line ends, blanks or comments.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

// In place, the text up to the equals sign is kept and what follows it is replaced, so TOP = 5
// becomes TOP =20 with its blank gone. New lines take the line ending the file already uses, and a
// missing final line end is supplied first. The read-back swaps CR and LF for blanks in key and
// value, because that is the form in which they were stored.
TEST_F(SettingsFileTest, WritesChangeOnlyTheirLine) {
    const WriteCase cases[] = {
        {"in place keeps the stored key spelling and other lines",
         "; kept\r\n[Position]\r\nTOP = 5\r\nLeft=3\r\n\r\n[Colors]\r\nOpen=clRed\r\n", "position",
         "Top", "20",
         "; kept\r\n[Position]\r\nTOP =20\r\nLeft=3\r\n\r\n[Colors]\r\nOpen=clRed\r\n"},
        {"append to the section after its last line, before the blank separator",
         "[Position]\r\nTop=5\r\n\r\n[Colors]\r\nOpen=clRed\r\n", "Position", "Left", "7",
         "[Position]\r\nTop=5\r\nLeft=7\r\n\r\n[Colors]\r\nOpen=clRed\r\n"},
        {"append to the last section when the file lacks a final line end", "[Colors]\nOpen=clRed",
         "Colors", "Closed", "clGray", "[Colors]\nOpen=clRed\nClosed=clGray\n"},
        {"append a new section at the end in the file's line ending", "[Position]\r\nTop=5",
         "SavedSession", "ProductID", "3",
         "[Position]\r\nTop=5\r\n[SavedSession]\r\nProductID=3\r\n"},
        {"present but empty value replaced", "[Settings]\nIDFlag=\n", "Settings", "IDFlag", "q",
         "[Settings]\nIDFlag=q\n"},
        {"CR and LF inside key and value become blanks", "", "Colors", "Bad\r\nKey",
         "a\nb\r[Settings]", "[Colors]\nBad  Key=a b [Settings]\n"},
        {"a key that looks like a header stays a key", "[Colors]\n[Blocked]=clRed\n", "Colors",
         "[Blocked]", "clBlue", "[Colors]\n[Blocked]=clBlue\n"},
        {"a byte order mark stays in front", "\xEF\xBB\xBF[Settings]\nIDFlag=m\n", "settings",
         "IDFlag", "x", "\xEF\xBB\xBF[Settings]\nIDFlag=x\n"},
    };
    for (const WriteCase& c : cases) {
        // Names the failing case in the output, since the cases share one loop.
        SCOPED_TRACE(c.name);
        SettingsFile settings = settingsWith(c.before);
        settings.writeString(c.section, c.key, c.value);
        EXPECT_EQ(fileBytes(), c.after);
        // A fresh object reads back what was written.
        EXPECT_EQ(
            SettingsFile(settings.path())
                .readString(c.section, QString(c.key).replace(u'\r', u' ').replace(u'\n', u' '),
                            "absent"),
            QString(c.value).replace(u'\r', u' ').replace(u'\n', u' '));
    }
}

// If the line breaks were kept, the text after them would read as another Settings section. Each
// CR or LF becomes a blank instead, so the pair before IDFlag leaves two.
TEST_F(SettingsFileTest, AValueWithLineBreaksAddsNoKeyOrSection) {
    SettingsFile settings = settingsWith("[Settings]\nIDFlag=m\n");
    settings.writeString(k::kSavedSession, k::kFilterString, "x\n[Settings]\r\nIDFlag=evil");
    EXPECT_EQ(settings.readString(k::kSettings, k::kIDFlag, ""), "m");
    EXPECT_EQ(settings.readString(k::kSavedSession, k::kFilterString, ""),
              "x [Settings]  IDFlag=evil");
}

// Both spellings of the section go, together with the blank line and the note inside the first
// copy, because a section reaches to the next header.
TEST_F(SettingsFileTest, EraseSectionRemovesHeaderAndKeysOfEveryCopy) {
    SettingsFile settings = settingsWith(
        "[Position]\r\nTop=1\r\n[colors]\r\nOpen=clRed\r\n\r\n; note\r\n"
        "[Settings]\r\nIDFlag=m\r\n[COLORS]\r\nClosed=clGray\r\n");
    settings.eraseSection(k::kColors);
    EXPECT_EQ(fileBytes(), "[Position]\r\nTop=1\r\n[Settings]\r\nIDFlag=m\r\n");
    EXPECT_FALSE(settings.keyExists(k::kColors, "Open"));
    EXPECT_EQ(settings.readString(k::kColors, "Closed", "clSilver"), "clSilver");

    // Nothing is left to append to, so the section is created anew at the end, with the spelling
    // of the caller and the CR LF of the file.
    settings.writeString(k::kColors, "Open", "clLime");
    EXPECT_EQ(fileBytes(),
              "[Position]\r\nTop=1\r\n[Settings]\r\nIDFlag=m\r\n[Colors]\r\nOpen=clLime\r\n");
}

TEST_F(SettingsFileTest, ErasingAnAbsentSectionOrFileWritesNothing) {
    SettingsFile missing(folder.path("Quorvel.ini"));
    missing.eraseSection(k::kColors);
    EXPECT_FALSE(QFile::exists(missing.path()));

    // The missing final line end must still be missing afterwards, which shows that the file was
    // not normalized on the way.
    SettingsFile settings = settingsWith("[Position]\nTop=1");
    settings.eraseSection(k::kColors);
    EXPECT_EQ(fileBytes(), "[Position]\nTop=1");
}

// Two objects share one file, and neither may answer from contents it read earlier.
TEST_F(SettingsFileTest, ReadsSeeChangesMadeOnDiskAndByOtherObjects) {
    SettingsFile first = settingsWith("[Colors]\nOpen=clRed\n");
    SettingsFile second(first.path());
    EXPECT_EQ(first.readString(k::kColors, "Open", ""), "clRed");
    EXPECT_EQ(second.readString(k::kColors, "Open", ""), "clRed");

    // These colour names have the same length, so the file size stays the same from one write to
    // the next and cannot reveal the change.
    for (const char* colour : {"clBlue", "clLime", "clAqua", "clNavy"}) {
        second.writeString(k::kColors, "Open", colour);
        EXPECT_EQ(first.readString(k::kColors, "Open", ""), colour);
    }

    // Rewritten in place by another program, same length.
    folder.write("Quorvel.ini", "[Colors]\nOpen=clTeal\n");
    EXPECT_EQ(first.readString(k::kColors, "Open", ""), "clTeal");
    // A deleted file must lead back to the default, not to the last value read.
    QFile::remove(first.path());
    EXPECT_EQ(first.readString(k::kColors, "Open", "gone"), "gone");
}

TEST_F(SettingsFileTest, WritesReplaceTheFileAtomicallyAndKeepItsPermissions) {
    SettingsFile settings = settingsWith("[Position]\nTop=1\n");
    // An unusual mode is set first, so that finding it again after the write cannot be a
    // coincidence of the default permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(settings.path()).constData(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(settings.path()).constData(), &before), 0);

    settings.writeInteger(k::kPosition, k::kTop, 2);

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(settings.path()).constData(), &after), 0);
    // A different inode number means that a new file took over the name, so a reader finds either
    // the old contents or the new, not half of each.
    EXPECT_NE(before.st_ino, after.st_ino) << "the file must be replaced, not rewritten";
    // The new file would otherwise carry its own permissions; the mask keeps the permission bits
    // and drops the file type.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.entries(), QStringList{"Quorvel.ini"}) << "no temporary file remains";
}

TEST_F(SettingsFileTest, ARefusedWriteThrowsTheMessageAndKeepsTheOldFile) {
    // A folder that is a file refuses every write, also to root.
    folder.write("blocker", "not a folder");
    const QString path = folder.path("blocker/Quorvel.ini");
    SettingsFile settings(path);
    // The message carries the full path, so the expected text is built from the same path.
    EXPECT_EQ(failureOf([&] { settings.writeString(k::kSettings, k::kIDFlag, "x"); }),
              "Exception: Unable to write to " + path.toStdString());
}

using quorvel::test::FileSizeLimit;

// The 500-character value cannot fit into 64 bytes, so the write breaks off after it has begun.
// The old file must remain complete, and the unfinished one must be removed.
TEST_F(SettingsFileTest, AWriteThatRunsOutOfSpaceKeepsTheOldFileWhole) {
    SettingsFile settings = settingsWith("[Settings]\nIDFlag=m\n");
    {
        // The limit lives in this inner block only, so the checks after it run without it.
        const FileSizeLimit limit(64);
        EXPECT_EQ(failureOf([&] {
                      settings.writeString(k::kSavedSession, k::kFilterString, QString(500, u'x'));
                  }),
                  "Exception: Unable to write to " + settings.path().toStdString());
    }
    EXPECT_EQ(fileBytes(), "[Settings]\nIDFlag=m\n");
    EXPECT_EQ(folder.entries(), QStringList{"Quorvel.ini"}) << "no temporary file remains";
    EXPECT_FALSE(settings.keyExists(k::kSavedSession, k::kFilterString));
    EXPECT_EQ(settings.readString(k::kSettings, k::kIDFlag, ""), "m");
}

// An existing file keeps the spelling it has on disk. In an empty folder the path falls back to
// Quorvel.ini, the name a first write would create.
TEST_F(SettingsFileTest, TheProgramFolderFileIsFoundWhateverItsCase) {
    folder.write("QUORVEL.INI", "[Settings]\nIDFlag=z\n");
    const SettingsFile settings = SettingsFile::inProgramFolder(folder.path());
    EXPECT_EQ(settings.path(), folder.path("QUORVEL.INI"));
    EXPECT_EQ(settings.readString(k::kSettings, k::kIDFlag, "m"), "z");

    TestFolder empty;
    EXPECT_EQ(SettingsFile::inProgramFolder(empty.path()).path(), empty.path("Quorvel.ini"));
}

// Keys are stored as UTF-8, and the match without regard to case reaches beyond ASCII: the capital
// Ü finds the stored ü.
TEST_F(SettingsFileTest, TextsSurviveInUtf8) {
    SettingsFile settings(folder.path("Quorvel.ini"));
    const QString status = QString::fromUtf8("Geprüft ✓");
    settings.writeString(k::kColors, status, "clLime");
    EXPECT_EQ(fileBytes(), QByteArray("[Colors]\n") + status.toUtf8() + "=clLime\n");
    EXPECT_EQ(settings.readString(k::kColors, QString::fromUtf8("GEPRÜFT ✓"), ""), "clLime");
}

}  // namespace
}  // namespace quorvel::store
