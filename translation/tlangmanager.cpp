/*
 * Passes the languages folder, the current language and the switch for built-in texts through to
 * the one core, looked up afresh on each call, and keeps no copy of them. What a manager does hold
 * is a list of plain pointers to translators it does not own. TLangTranslator::SetManager changes
 * that list through AddTranslator and RemoveTranslator, which take the core's managers lock while
 * a core exists, and TranslateAll walks it.
 */
#include "translation/tlangmanager.h"

#include "engine/errors.h"
#include "translation/tlangcore.h"
#include "translation/tlangtranslator.h"

#include <algorithm>

namespace quorvel::translation {

namespace {

// Reading a property and setting the folder or the language word the
// failure slightly differently; both are kept as the program shows them.
constexpr char kNoCoreToRead[] = "Language core is not assigned.";
constexpr char kNoCoreToSet[] = "Language core is not assigned";

TLangCore& coreToRead() {
    TLangCore* core = GetLangCore();
    if (core == nullptr) {
        throw Exception(kNoCoreToRead);
    }
    return *core;
}

TLangCore& coreToSet() {
    TLangCore* core = GetLangCore();
    if (core == nullptr) {
        throw Exception(kNoCoreToSet);
    }
    return *core;
}

}  // namespace

TLangManager::TLangManager() {
    if (TLangCore* core = GetLangCore()) {
        core->RegisterManager(*this);
    }
}

TLangManager::~TLangManager() {
    // SetManager(nullptr) comes back through RemoveTranslator and erases the entry, which is what
    // lets this loop end. It also leaves no listed translator pointing at a destroyed manager.
    while (!translators_.empty()) {
        translators_.back()->SetManager(nullptr);
    }
    if (TLangCore* core = GetLangCore()) {
        core->UnregisterManager(*this);
    }
}

QString TLangManager::LangsDir() const {
    return coreToRead().LangsDir();
}

void TLangManager::SetLangsDir(const QString& folder) {
    // Fetched first, so with no core the call throws before a handler runs.
    TLangCore& core = coreToSet();
    bool cancel = false;
    if (LangsDirChanging) {
        LangsDirChanging(*this, core.LangsDir(), folder, cancel);
    }
    if (!cancel) {
        core.SetLangsDir(folder);
    }
}

QString TLangManager::CurrentLang() const {
    return coreToRead().CurrentLang();
}

void TLangManager::SetCurrentLang(const QString& language) {
    TLangCore& core = coreToSet();
    bool cancel = false;
    if (CurrentLangChanging) {
        // The handler runs before the core is changed, so the second argument is still the old
        // language.
        CurrentLangChanging(*this, core.CurrentLang(), language, cancel);
    }
    if (!cancel) {
        core.SetCurrentLang(language);
    }
}

bool TLangManager::TranslateResourceStrings() const {
    return coreToRead().TranslateResourceStrings();
}

// With no core this does nothing, whereas the getter throws.
void TLangManager::SetTranslateResourceStrings(bool on) {
    if (TLangCore* core = GetLangCore()) {
        core->SetTranslateResourceStrings(on);
    }
}

void TLangManager::TranslateAll() {
    if (BeforeAllTranslate) {
        BeforeAllTranslate(*this);
    }
    // By index: a translator may join or leave while another one translates.
    for (std::size_t i = 0; i < translators_.size(); ++i) {
        translators_[i]->Translate();
    }
    if (AfterAllTranslate) {
        AfterAllTranslate(*this);
    }
}

void TLangManager::AddTranslator(TLangTranslator& translator) {
    if (TLangCore* core = GetLangCore()) {
        std::lock_guard managers(core->managersLock());
        // Duplicates are not checked here: SetManager returns early for an unchanged manager,
        // which keeps a translator from being listed twice.
        translators_.push_back(&translator);
    } else {
        translators_.push_back(&translator);
    }
}

void TLangManager::RemoveTranslator(TLangTranslator& translator) {
    const auto remove = [&] {
        const auto found = std::find(translators_.begin(), translators_.end(), &translator);
        if (found != translators_.end()) {
            // Erasing keeps the order of the others, which TranslateAll follows.
            translators_.erase(found);
        }
    };
    if (TLangCore* core = GetLangCore()) {
        std::lock_guard managers(core->managersLock());
        remove();
    } else {
        remove();
    }
}

}  // namespace quorvel::translation
