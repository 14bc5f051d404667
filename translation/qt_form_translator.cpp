#include "translation/qt_form_translator.h"

#include "translation/qt_property_target.h"
#include "translation/screen_fit.h"
#include "translation/tlangmanager.h"
#include "translation/tlangtranslator.h"

#include <QObject>
#include <QWidget>

namespace quorvel::translation {

namespace {

// Holds the translator as a child of its form, so it is destroyed with the
// form and leaves its manager's list then.
class FormTranslator : public QObject {
  public:
    explicit FormTranslator(QWidget& form) : QObject(&form), translator(qtFormTarget(form)) {}
    TLangTranslator translator;
};

}  // namespace

TLangTranslator& attachTranslator(QWidget& form, TLangManager& manager) {
    auto* holder = new FormTranslator(form);
    // Whatever sizes and fonts the language gave, the window stays on its
    // screen: after each translation and whenever it is shown.
    QWidget* window = &form;
    holder->translator.AfterTranslate = [window](TLangTranslator&) { keepWithinScreen(*window); };
    keepWithinScreenWhenShown(form);
    holder->translator.SetManager(&manager);
    holder->translator.Loaded();
    return holder->translator;
}

}  // namespace quorvel::translation
