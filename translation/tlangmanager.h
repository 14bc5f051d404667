#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace quorvel::translation {

class TLangManager;
class TLangTranslator;

using TCurrentLangChangingEvent = std::function<void(
    TLangManager& Sender, const QString& OldLanguage, const QString& NewLanguage, bool& Cancel)>;
using TLangsDirChangingEvent = std::function<void(TLangManager& Sender, const QString& OldFolder,
                                                  const QString& NewFolder, bool& Cancel)>;
using TManagerNotifyEvent = std::function<void(TLangManager& Sender)>;

// The translation manager of a window: the translators of the forms point at
// it, and it forwards the languages folder, the current language and the
// switch for built-in texts to the one translation core, so every manager
// shows and changes the same values. Registers with the core when created
// and unregisters when destroyed, first clearing the manager of each of its
// translators, the last registered first.
class TLangManager {
  public:
    TLangManager();
    ~TLangManager();
    TLangManager(const TLangManager&) = delete;
    TLangManager& operator=(const TLangManager&) = delete;

    // The getters throw "Language core is not assigned." and the setters of
    // the folder and the language "Language core is not assigned" when no
    // core exists (program shutdown).
    QString LangsDir() const;
    // Raises LangsDirChanging; unless a handler cancels, the core takes it.
    void SetLangsDir(const QString& folder);
    QString CurrentLang() const;
    // Raises CurrentLangChanging; unless a handler cancels, the core takes it.
    void SetCurrentLang(const QString& language);
    bool TranslateResourceStrings() const;
    void SetTranslateResourceStrings(bool on);

    TCurrentLangChangingEvent CurrentLangChanging;
    TLangsDirChangingEvent LangsDirChanging;
    TManagerNotifyEvent BeforeAllTranslate;
    TManagerNotifyEvent AfterAllTranslate;

    // Raises BeforeAllTranslate, has each translator, in the order they were
    // added, translate its owner, and raises AfterAllTranslate.
    void TranslateAll();

    int TranslatorCount() const { return int(translators_.size()); }
    TLangTranslator* Translator(int index) const { return translators_.at(std::size_t(index)); }

  private:
    friend class TLangTranslator;
    void AddTranslator(TLangTranslator& translator);
    void RemoveTranslator(TLangTranslator& translator);

    std::vector<TLangTranslator*> translators_;
};

}  // namespace quorvel::translation
