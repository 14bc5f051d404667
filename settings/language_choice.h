#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::translation {
class TLangManager;
}

namespace quorvel::settings {

// The interface language as the settings dialog offers and stores it: a
// language file of the program folder's "language" folder, named by its bare
// file name in [Settings] Language.

// The language files the dialog lists, scanned afresh (see language_scan.h).
QStringList availableLanguages(const QString& programFolder);

// The place in `languages` of the stored language, which must be equal in
// letter case and extension; -1 when none is.
int storedLanguageIndex(const store::SettingsFile& settings, const QStringList& languages);

// Stores `chosenFile`, one of availableLanguages(), and has `translation`
// show it: the language folder becomes the languages folder, and the
// language is loaded when that folder itself holds the file (one found only
// in a subfolder is stored but not loaded). With no choice (an empty name),
// English is stored and loaded where the folder holds "English.lng", and
// otherwise no language is stored and the translation shows the built-in
// texts of a folder without languages.
void applyLanguageChoice(const QString& programFolder, const QString& chosenFile,
                         store::SettingsFile& settings, translation::TLangManager& translation);

}  // namespace quorvel::settings
