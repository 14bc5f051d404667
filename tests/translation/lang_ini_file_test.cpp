#include "translation/tlanginifile.h"

#include "tests/support/failure_of.h"
#include "tests/support/unreadable_small_files.h"

#include "store/write_access.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace quorvel::translation {
namespace {

class LangIniFileTest : public testing::Test {
  protected:
    QString path(const QString& name) const { return dir_.path() + u'/' + name; }

    // Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value.
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // "<absent>" keeps a file that cannot be opened apart from an empty one.
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    QTemporaryDir dir_;
};

TEST_F(LangIniFileTest, ReadsSectionsAndEntriesByTheLanguageFileRules) {
    // Mixes all three line endings and holds one case for each rule. Lines before the first
    // section are dropped, and an indented bracket line is a key, not a section.
    const QString file = write("a.lng",
                               "before=ignored\r\n"
                               "[Tmainfrm]\r"
                               "btn_open.Caption='Open'\n"
                               "; a comment\r\n"
                               "\r\n"
                               " spaced = value \n"
                               "noequals\n"
                               "twice=first\n"
                               "TWICE=second\n"
                               "  [NotASection]\n"
                               "[tmainfrm]\n"
                               "hidden=yes\n"
                               "[Other]\n"
                               "key=a=b\n");
    const TLangIniFile ini(file);

    // A repeated section is listed again, but lookups ignore case and stop at the first match, so
    // its key "hidden" cannot be reached.
    EXPECT_EQ(ini.Sections(), (QStringList{"Tmainfrm", "tmainfrm", "Other"}));
    EXPECT_EQ(ini.ReadSection("TMAINFRM"), (QStringList{"btn_open.Caption", " spaced ", "noequals",
                                                        "twice", "TWICE", "  [NotASection]"}));
    EXPECT_EQ(ini.ReadString("tmainfrm", "BTN_OPEN.caption"), "'Open'");
    EXPECT_EQ(ini.ReadString("Tmainfrm", " spaced "), " value ");
    // Spaces belong to the key and the value, so "spaced" without them finds nothing and the
    // default is returned.
    EXPECT_EQ(ini.ReadString("Tmainfrm", "spaced", "none"), "none");
    EXPECT_EQ(ini.ReadString("Tmainfrm", "twice"), "first");
    EXPECT_EQ(ini.ReadString("Tmainfrm", "hidden", "none"), "none");
    EXPECT_EQ(ini.ReadString("Other", "key"), "a=b");
    EXPECT_FALSE(ini.SectionExists("before"));
    EXPECT_FALSE(ini.Modified());
}

TEST_F(LangIniFileTest, DecodesTheCodePage) {
    // The literal is split after \xdf because the following e would otherwise be read as another
    // hex digit.
    const QString file = write("de.lng",
                               "[T]\nk=Schlie\xdf"
                               "en \x80\n");
    EXPECT_EQ(TLangIniFile(file).ReadString("T", "k"), QStringLiteral("Schlie\u00DFen \u20AC"));
}

TEST_F(LangIniFileTest, OnlyARegularFileOfAtMost8MbIsReadAndNoneIsWrittenInstead) {
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        const QString file = path(QStringLiteral("refused.lng"));
        const std::string name = QFile::encodeName(file).toStdString();
        ASSERT_TRUE(unreadable.make(name)) << unreadable.name;
        const std::string before = test::whatIsAt(name);
        EXPECT_EQ(test::failureOf([&] {
                      TLangIniFile ini(file);
                      ini.WriteString("T", "k", "v");
                  }),
                  "Exception: " + name + unreadable.failure)
            << unreadable.name;
        EXPECT_EQ(test::whatIsAt(name), before) << unreadable.name;
        ASSERT_TRUE(QFile::remove(file));
    }
}

TEST_F(LangIniFileTest, ReleasingAnUnmodifiedFileWritesNothing) {
    const QByteArray bytes = "[T]\nk=v\n\n;comment\n";
    const QString file = write("a.lng", bytes);
    { TLangIniFile ini(file); }
    EXPECT_EQ(read("a.lng"), bytes);
}

TEST_F(LangIniFileTest, ChangesMarkTheFileAndReleaseSavesThem) {
    const QString file = write("a.lng", "[T]\nk=v\ngone=x\n[Old]\nz=1\n");
    {
        TLangIniFile ini(file);
        ini.WriteString("T", "k", "w");
        EXPECT_TRUE(ini.Modified());
        ini.UpdateFile();
        EXPECT_FALSE(ini.Modified());
        // UpdateFile has cleared the mark, so these deletions must set it again or they would be
        // lost on release.
        ini.DeleteKey("t", "GONE");
        ini.EraseSection("old");
        EXPECT_TRUE(ini.Modified());
    }
    const TLangIniFile again(file);
    EXPECT_EQ(again.ReadString("T", "k"), "w");
    EXPECT_EQ(again.ReadSection("T"), QStringList{"k"});
    EXPECT_FALSE(again.SectionExists("Old"));
}

TEST_F(LangIniFileTest, ANewFileIsCreatedOnlyWhenSectionsWereAdded) {
    { TLangIniFile ini(path("empty.lng")); }
    EXPECT_FALSE(QFileInfo::exists(path("empty.lng")));
    {
        TLangIniFile ini(path("new.lng"));
        ini.WriteString("T", "k", "v");
    }
    EXPECT_EQ(TLangIniFile(path("new.lng")).ReadString("T", "k"), "v");
}

TEST_F(LangIniFileTest, AReadOnlyFileIsNotSavedAndTheUserIsTold) {
    const QByteArray bytes = "[T]\nk=v\n";
    const QString file = write("ro.lng", bytes);
    // What a user who may not write the file sees, also when root runs the test.
    const store::ScopedWriteAccessCheck readOnly([&](const QString& path) { return path != file; });
    QStringList told;
    {
        TLangIniFile ini(file, store::TextCodec(), [&](const QString& m) { told << m; });
        ini.WriteString("T", "k", "changed");
    }
    EXPECT_EQ(read("ro.lng"), bytes);
    EXPECT_EQ(told, QStringList{TLangIniFile::readOnlyMessage(file)});
    EXPECT_TRUE(told.value(0).contains(file));
}

}  // namespace
}  // namespace quorvel::translation
