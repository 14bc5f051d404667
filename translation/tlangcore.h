#pragma once

#include "store/text_codec.h"
#include "translation/property_target.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace quorvel::translation {

class TLangIniFile;
class TLangManager;

// The translation core, one per program: the languages folder, the language
// names found there, the current language and its loaded file, and the
// managers that the windows' translators hang on. Every manager reads and
// writes this one state.
//
// Two locks: the state lock guards the folder, the language list, the
// current language and the file; the managers lock guards the list of
// managers. Translating all forms holds the managers lock and takes the
// state lock for each form, so the order is always managers, then state; no
// step holds the state lock while taking the managers lock. Both locks may
// be taken again by the thread that holds them, so an event handler may
// change the language.
class TLangCore {
  public:
    // The folder the core starts with, relative to the working folder, and
    // the language it prefers there.
    static constexpr char kStartupFolder[] = "./Language/";
    static constexpr char kStartupLanguage[] = "English";

    // Scans `folder` and takes the start-up language ("English" when found,
    // else the first language), with built-in texts translated. Throws
    // quorvel::Exception when a core exists already.
    explicit TLangCore(const QString& folder = QString::fromLatin1(kStartupFolder));
    ~TLangCore();
    TLangCore(const TLangCore&) = delete;
    TLangCore& operator=(const TLangCore&) = delete;

    // The program's core; null before it is created and after it is freed.
    static TLangCore* GetLangCore();

    // The languages folder, ending in "/" unless empty.
    QString LangsDir() const;
    // An empty folder, or one that differs (ignoring case) from the current
    // one, is scanned; then the current language is kept when the new folder
    // has it, else the first language found is taken, else none. Taking it
    // throws as SetCurrentLang does.
    void SetLangsDir(const QString& folder);

    QString CurrentLang() const;
    // Takes `name` when it differs from the current name and is empty or a
    // listed language, loads its file and translates every registered form.
    // A language file that cannot be read (store/bounded_file.h) throws
    // store::RefusedSmallFile and leaves no current language and no file, so
    // the windows keep the texts they have.
    void SetCurrentLang(const QString& name);

    int LangCount() const;
    QString LangName(int index) const;

    // Applies the section of the loaded file named by the form's class name.
    // A key whose value its property refuses is passed over.
    void TranslateForm(PropertyTarget& form);
    // The same for the keys of that section whose property path begins with
    // `pathStart` (letter case aside) only: the parts of a form that are made
    // after its translation, such as a grid's columns, take their texts then.
    void TranslateFormPart(PropertyTarget& form, const QString& pathStart);

    // The built-in text `identifier` as the loaded file's section
    // "ResourceStrings" gives it; identifiers above 65535 refer to a text
    // that is returned as it is.
    QString LookupResourceString(quintptr identifier, const QString& builtInText) const;
    // The program's own text of that name (store/text_lookup.h) as the loaded
    // file's section "ResourceStrings" gives it; a null text without a file
    // or without the name. Not bound to the switch for built-in texts: the
    // program's texts always follow the language, as its windows do.
    QString LookupProgramText(const QString& name) const;
    bool TranslateResourceStrings() const;
    void SetTranslateResourceStrings(bool on);

    void RegisterManager(TLangManager& manager);
    void UnregisterManager(TLangManager& manager);

    // The code page of the language files (an iconv name); taken by the next
    // file loaded.
    void SetCodePage(const QString& codePage);

    // The managers lock, held by managers while they change their list of
    // translators.
    std::recursive_mutex& managersLock() const { return managersLock_; }

  private:
    void scanFolder();
    // Under the state lock: takes `name` and its file; false when nothing
    // changed.
    bool takeLanguage(const QString& name);
    void translateAllManagers();
    QChar characterOfCode(unsigned char code) const;

    mutable std::recursive_mutex stateLock_;
    mutable std::recursive_mutex managersLock_;
    QString folder_;
    QStringList languages_;
    QString currentLang_;
    std::unique_ptr<TLangIniFile> file_;
    store::TextCodec codec_;
    std::vector<TLangManager*> managers_;
    std::atomic<bool> resourceStringHook_{false};
};

inline TLangCore* GetLangCore() {
    return TLangCore::GetLangCore();
}

}  // namespace quorvel::translation
