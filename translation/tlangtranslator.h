#pragma once

#include "translation/property_target.h"

#include <functional>
#include <memory>

namespace quorvel::translation {

class TLangManager;

using TTranslatorNotifyEvent = std::function<void(class TLangTranslator& Sender)>;

// The translator a form (or a data module or a frame) carries. It registers
// with a manager, and translates its owner when the owner has been loaded
// and whenever the current language or the languages folder changes.
class TLangTranslator {
  public:
    // `owner` is the object the translator belongs to; null for none.
    explicit TLangTranslator(std::unique_ptr<PropertyTarget> owner);
    ~TLangTranslator();
    TLangTranslator(const TLangTranslator&) = delete;
    TLangTranslator& operator=(const TLangTranslator&) = delete;

    TLangManager* Manager() const { return manager_; }
    // Leaves the old manager's list and joins the new one's.
    void SetManager(TLangManager* manager);

    TTranslatorNotifyEvent BeforeTranslate;
    TTranslatorNotifyEvent AfterTranslate;

    // The owner has been loaded: translate it.
    void Loaded() { Translate(); }
    // Raises BeforeTranslate, has the core translate the owner when there are
    // an owner, a manager and a core, and raises AfterTranslate.
    void Translate();

  private:
    std::unique_ptr<PropertyTarget> owner_;
    TLangManager* manager_ = nullptr;
};

}  // namespace quorvel::translation
