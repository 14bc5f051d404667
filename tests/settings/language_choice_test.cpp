#include "settings/language_choice.h"

#include "store/settings_file.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct ChoiceCase {
    const char* name;
    QStringList files;     // in the program folder
    const char* chosen;    // empty: no language chosen
    const char* stored;    // [Settings] Language afterwards
    const char* langsDir;  // the manager's folder, in the program folder
    const char* language;  // the manager's language
};

// The manager starts in the program folder itself with English, so that the
// folder it is given is seen and a language not loaded is seen to stay
// English.
const ChoiceCase kCases[] = {
    {"no choice, English present",
     {"language/English.lng", "language/Deutsch.lng"},
     "",
     "English",
     "language/",
     "English"},
    {"no choice, English in another case",
     {"Language/ENGLISH.LNG"},
     "",
     "English",
     "Language/",
     "English"},
    {"no choice, no English", {"language/Deutsch.lng"}, "", "", "empty_db/", ""},
    {"no choice, no language folder", {}, "", "", "empty_db/", ""},
    {"no choice, a folder without languages of another case",
     {"Empty_DB/readme.txt"},
     "",
     "",
     "Empty_DB/",
     ""},
    {"a file of the folder",
     {"language/English.lng", "language/Deutsch.lng"},
     "Deutsch.lng",
     "Deutsch.lng",
     "language/",
     "Deutsch"},
    {"a file of the folder in another case",
     {"language/Suomi.LNG"},
     "Suomi.LNG",
     "Suomi.LNG",
     "language/",
     "Suomi"},
    {"a file only in a subfolder",
     {"language/English.lng", "language/sub/Suomi.lng"},
     "Suomi.lng",
     "Suomi.lng",
     "language/",
     "English"},
};

void touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(LanguageChoice, StoresTheChoiceAndHasTheTranslationShowIt) {
    const translation::TLangCore core{QString()};
    for (const ChoiceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString root = folder.path() + u'/';
        for (const QString& file : c.files) {
            touch(root + file);
        }
        store::SettingsFile settings(root + "Quorvel.ini");
        translation::TLangManager manager;
        manager.SetLangsDir(root);
        manager.SetCurrentLang("English");

        settings::applyLanguageChoice(folder.path(), QString::fromLatin1(c.chosen), settings,
                                      manager);

        EXPECT_EQ(settings.readString("Settings", "Language", "<absent>"),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(manager.LangsDir(), root + QString::fromLatin1(c.langsDir));
        EXPECT_EQ(manager.CurrentLang(), QString::fromLatin1(c.language));
    }
}

TEST(LanguageChoice, TheStoredLanguageIsFoundOnlyWhenEqual) {
    QTemporaryDir folder;
    store::SettingsFile settings(folder.path() + "/Quorvel.ini");
    const QStringList languages{"Deutsch.lng", "Suomi.lng", "Deutsch.lng"};
    const std::pair<const char*, int> cases[] = {
        {"Deutsch.lng", 0}, {"Suomi.lng", 1}, {"suomi.lng", -1}, {"Suomi", -1}, {"", -1}};
    for (const auto& [stored, index] : cases) {
        SCOPED_TRACE(stored);
        settings.writeString("Settings", "Language", QString::fromLatin1(stored));
        EXPECT_EQ(settings::storedLanguageIndex(settings, languages), index);
    }
}

}  // namespace
