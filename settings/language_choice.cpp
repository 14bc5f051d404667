#include "settings/language_choice.h"

#include "settings/language_scan.h"
#include "store/latin.h"
#include "store/program_folder.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "translation/tlangmanager.h"

#include <QFileInfo>

namespace quorvel::settings {

namespace {

namespace keys = store::keys;

using store::latin;

constexpr char kLanguageFolder[] = "language";
constexpr char kEnglishFile[] = "English.lng";
constexpr char kEnglish[] = "English";
constexpr char kNoLanguageFolder[] = "empty_db";
constexpr int kLanguageExtensionLength = 4;  // ".lng"

QString languageFolderOf(const QString& programFolder) {
    return store::findIgnoringCase(store::withTrailingSeparator(programFolder),
                                   latin(kLanguageFolder));
}

void storeLanguage(store::SettingsFile& settings, const QString& language) {
    settings.writeString(latin(keys::kSettings), latin(keys::kLanguage), language);
}

}  // namespace

QStringList availableLanguages(const QString& programFolder) {
    return scanLanguageFiles(languageFolderOf(programFolder));
}

int storedLanguageIndex(const store::SettingsFile& settings, const QStringList& languages) {
    const QString stored = settings.readString(latin(keys::kSettings), latin(keys::kLanguage),
                                               latin(keys::kLanguageDefault));
    return int(languages.indexOf(stored));
}

void applyLanguageChoice(const QString& programFolder, const QString& chosenFile,
                         store::SettingsFile& settings, translation::TLangManager& translation) {
    const QString languageFolder = store::withTrailingSeparator(languageFolderOf(programFolder));
    if (chosenFile.isEmpty()) {
        const QString english = store::findIgnoringCase(languageFolder, latin(kEnglishFile));
        if (QFileInfo(english).isFile()) {
            storeLanguage(settings, latin(kEnglish));
            translation.SetLangsDir(languageFolder);
            translation.SetCurrentLang(latin(kEnglish));
        } else {
            storeLanguage(settings, QString());
            translation.SetLangsDir(store::withTrailingSeparator(store::findIgnoringCase(
                store::withTrailingSeparator(programFolder), latin(kNoLanguageFolder))));
            translation.SetCurrentLang(QString());
        }
        return;
    }
    storeLanguage(settings, chosenFile);
    translation.SetLangsDir(languageFolder);
    if (QFileInfo(store::findIgnoringCase(languageFolder, chosenFile)).isFile()) {
        translation.SetCurrentLang(chosenFile.left(chosenFile.size() - kLanguageExtensionLength));
    }
}

}  // namespace quorvel::settings
