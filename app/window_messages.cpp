#include "app/window_messages.h"

#include "app/tmainfrm.h"

namespace quorvel::app {

QStringList untranslatedMessages() {
    return QStringList{QString::fromLatin1(kMissingDatabaseMessage)} +
           editors::DeleteQuestionTexts().lines();
}

std::function<editors::DeleteQuestionTexts()> deleteQuestionTextsOf(const Tmainfrm& window) {
    return [&window] {
        return editors::DeleteQuestionTexts::fromLines(
            window.messages.mid(kDeleteQuestionFirstLine));
    };
}

}  // namespace quorvel::app
