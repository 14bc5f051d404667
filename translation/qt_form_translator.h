#pragma once

class QWidget;

namespace quorvel::translation {

class TLangManager;
class TLangTranslator;

// Gives a loaded form its translator: an object owned by the form (it dies
// with it) that registers with `manager` and translates the form at once,
// and again at every change of the language or the languages folder. After
// each translation and whenever it is shown, the form is kept within its
// screen (screen_fit.h), whatever sizes and fonts the language file gave.
TLangTranslator& attachTranslator(QWidget& form, TLangManager& manager);

}  // namespace quorvel::translation
