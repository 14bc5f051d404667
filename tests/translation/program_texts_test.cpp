// The program's own texts by name: looked up in the section ResourceStrings
// of the current language, at the moment they are asked for, with their
// English wording as the answer whenever the language gives none.

#include "store/program_texts.h"
#include "store/text_lookup.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <set>
#include <string>

QT_BEGIN_NAMESPACE
// Failures show texts as they are.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace quorvel::translation {
namespace {

using store::ProgramText;
using store::shownText;

class ProgramTextsTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString write(const QString& file, const QByteArray& bytes) const {
        QFile out(dir_.path() + u'/' + file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return dir_.path() + u'/';
    }

    QTemporaryDir dir_;
};

TEST_F(ProgramTextsTest, ComeFromTheLanguageByNameAndElseInEnglish) {
    const QString folder = write("Deutsch.lng",
                                 "[Tmainfrm]\n"
                                 "Greeting='Form text'\n"
                                 "[ResourceStrings]\n"
                                 "65257_Nothing='Nichts'\n"
                                 "Greeting='Hallo'\n"
                                 "Lines='Zeile 1'#13#10'Zeile '#50\n"
                                 "Quoted='Es ''geht'''\n"
                                 "Broken='abc'x\n"
                                 "Empty=\n"
                                 "Greeting='Second value'\n");
    TLangCore core(folder);
    core.SetCurrentLang("Deutsch");
    const struct {
        const char* name;
        const char* english;
        QString expected;
    } cases[] = {
        {"Greeting", "Hello", "Hallo"},
        {"gREETING", "Hello", "Hallo"},
        {"Lines", "Lines", "Zeile 1\r\nZeile 2"},
        {"Quoted", "Quoted", "Es 'geht'"},
        // A value the language spoils or leaves empty would leave a box
        // without its words.
        {"Broken", "Broken in English", "Broken in English"},
        {"Empty", "Empty in English", "Empty in English"},
        {"Missing", "Missing in English", "Missing in English"},
        // The numbered built-in texts are another kind of entry.
        {"65257", "Nothing", "Nothing"},
    };
    for (const auto& [name, english, expected] : cases) {
        EXPECT_EQ(shownText(ProgramText{name, english}), expected) << name;
    }
}

TEST_F(ProgramTextsTest, FollowTheLanguageOfTheMomentWhateverTheSwitchForBuiltInTexts) {
    write("Deutsch.lng", "[ResourceStrings]\nYesButton='&Ja'\n");
    const QString folder = write("Francais.lng", "[ResourceStrings]\nYesButton='&Oui'\n");
    const ProgramText& yes = store::texts::kYesButton;
    EXPECT_EQ(shownText(yes), "&Yes");
    {
        TLangCore core(folder);
        TLangManager manager;
        manager.SetTranslateResourceStrings(false);
        manager.SetCurrentLang("Deutsch");
        EXPECT_EQ(shownText(yes), "&Ja");
        manager.SetCurrentLang("Francais");
        EXPECT_EQ(shownText(yes), "&Oui");
        manager.SetCurrentLang(QString());
        EXPECT_EQ(shownText(yes), "&Yes");
        manager.SetLangsDir(QString());
        EXPECT_EQ(shownText(yes), "&Yes");
    }
    // Without a core, during shutdown, every text is English.
    EXPECT_EQ(shownText(yes), "&Yes");
}

TEST_F(ProgramTextsTest, EachTextHasANameOfItsOwnAndWords) {
    std::set<std::string> names;
    for (const ProgramText* text : store::texts::kAll) {
        const std::string name = text->name;
        EXPECT_TRUE(names.insert(QString::fromStdString(name).toLower().toStdString()).second)
            << "two texts named " << name;
        EXPECT_NE(std::string(text->english), "") << name;
        // A name that begins with a digit would be read as a built-in text's
        // number.
        EXPECT_FALSE(name.empty() || std::isdigit(static_cast<unsigned char>(name.front())))
            << name;
    }
}

TEST_F(ProgramTextsTest, APartOfAFormIsTranslatedByTheStartOfItsKeys) {
    // The form itself is not needed: the core hands each key of the part to
    // the form's target, and the keys left out must not reach it.
    const QString folder = write("Deutsch.lng",
                                 "[TForm]\n"
                                 "Caption='Fenster'\n"
                                 "grid.Columns.Items(0).Title.Caption='Nummer'\n"
                                 "GRID.columns.Items(1).Title.Caption='Betreff'\n"
                                 "gridother.Columns.Items(0).Title.Caption='Falsch'\n");
    TLangCore core(folder);
    core.SetCurrentLang("Deutsch");

    // Notes the first part of every key that reaches the form.
    class Recorder : public PropertyTarget {
      public:
        mutable QStringList reached;
        QString formClassName() const override { return QStringLiteral("TForm"); }
        std::optional<PropertyKind> propertyKind(const QString& name) const override {
            reached << name;
            return std::nullopt;
        }
        void setInteger(const QString&, qint64) override {}
        void setEnumeration(const QString&, const QString&) override {}
        void setFloat(const QString&, double) override {}
        void setText(const QString&, const QString&) override {}
        void setSet(const QString&, const QStringList&) override {}
        std::unique_ptr<PropertyTarget> objectProperty(const QString&) override { return nullptr; }
    };
    Recorder form;
    core.TranslateFormPart(form, "grid.Columns.");
    EXPECT_EQ(form.reached, QStringList({"grid", "GRID"}));
    form.reached.clear();
    core.TranslateForm(form);
    EXPECT_EQ(form.reached, QStringList({"Caption", "grid", "GRID", "gridother"}));
}

}  // namespace
}  // namespace quorvel::translation
