/*
 * Keeps a translator in the list of at most one manager at a time, and brackets the translation of
 * its owner with two notifications.
 */
#include "translation/tlangtranslator.h"

#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

namespace quorvel::translation {

TLangTranslator::TLangTranslator(std::unique_ptr<PropertyTarget> owner)
    : owner_(std::move(owner)) {}

TLangTranslator::~TLangTranslator() {
    SetManager(nullptr);
}

void TLangTranslator::SetManager(TLangManager* manager) {
    if (manager == manager_) {
        // Without this return, setting the same manager again would move the translator to the end
        // of the list.
        return;
    }
    if (manager_ != nullptr) {
        manager_->RemoveTranslator(*this);
    }
    manager_ = manager;
    if (manager_ != nullptr) {
        manager_->AddTranslator(*this);
    }
}

void TLangTranslator::Translate() {
    if (BeforeTranslate) {
        BeforeTranslate(*this);
    }
    TLangCore* core = GetLangCore();
    // A missing owner, manager, core or form class name skips only the translation; both events
    // are still raised.
    if (owner_ && manager_ != nullptr && core != nullptr && !owner_->formClassName().isEmpty()) {
        core->TranslateForm(*owner_);
    }
    if (AfterTranslate) {
        AfterTranslate(*this);
    }
}

}  // namespace quorvel::translation
