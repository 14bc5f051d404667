#include "store/code_page_choice.h"

#include "store/settings_file.h"
#include "test_folder.h"
#include "tests/support/failure_of.h"

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using quorvel::test::failureOf;
using testing::TestFolder;

QString refusalOf(const char* codePage) {
    return QStringLiteral(
               "The code page %1 cannot be used: it does not hold ASCII characters as single "
               "bytes; CP1252 is used instead.")
        .arg(QString::fromLatin1(codePage));
}

TEST(CodePageChoice, ACodePageWithoutAsciiAsSingleBytesGivesWayToCp1252) {
    struct Case {
        const char* codePage;
        bool usable;
    };
    const Case cases[] = {
        {"UTF-16", false}, {"UTF-16LE", false}, {"UTF-32", false}, {"CP037", false},
        {"UCS-2", false},  {"CP1252", true},    {"CP850", true},   {"ISO-8859-1", true},
        {"UTF-8", true},   {"KOI8-R", true},    {"utf-16", false}, {" UTF-16 ", false},
    };
    for (const Case& c : cases) {
        const CodePageChoice choice = chooseCodePage(QString::fromLatin1(c.codePage));
        const QString name = QString::fromLatin1(c.codePage).trimmed();
        EXPECT_EQ(choice.refusal, c.usable ? QString() : refusalOf(name.toLatin1().constData()))
            << c.codePage;
        EXPECT_EQ(choice.codec.codePage().toUpper(), c.usable ? name.toUpper() : "CP1252")
            << c.codePage;
        // What the program writes of its own comes out as the same bytes.
        EXPECT_EQ(choice.codec.encode(u"PRODUCT='Editor'\r\n"), "PRODUCT='Editor'\r\n")
            << c.codePage;
    }
}

TEST(CodePageChoice, AnUnknownNameFailsAsBefore) {
    EXPECT_EQ(failureOf([] { chooseCodePage(QStringLiteral("NO-SUCH-CODEPAGE")); }),
              "Exception: Unknown code page \"NO-SUCH-CODEPAGE\"");
}

TEST(CodePageChoice, TheSettingsNameTheCodePage) {
    const std::pair<QByteArray, QString> cases[] = {
        {"", "CP1252"},
        {"[Settings]\nCodePage=KOI8-R\n", "KOI8-R"},
        {"[Settings]\nCodePage=UTF-32\n", "CP1252"},
    };
    for (const auto& [ini, codePage] : cases) {
        TestFolder folder;
        folder.write("Quorvel.ini", ini);
        const CodePageChoice choice = codePageOfSettings(SettingsFile(folder.path("Quorvel.ini")));
        EXPECT_EQ(choice.codec.codePage(), codePage) << ini.toStdString();
        EXPECT_EQ(choice.refusal.isEmpty(), !ini.contains("UTF-32")) << ini.toStdString();
    }
}

}  // namespace
}  // namespace quorvel::store
