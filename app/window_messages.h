#pragma once

#include "editors/delete_question.h"

#include <QStringList>

#include <functional>

class Tmainfrm;

namespace quorvel::app {

// The main window's message lines (Tmainfrm::messages), in their untranslated
// form; a language file may replace them.
// Line 0: start-up found no table at the last used database's path.
inline constexpr char kMissingDatabaseMessage[] =
    "Last used database can not be found or path has changed! Please open that manually again.";
// Lines 1 to 4: what the Delete question tells under "Are you sure?"
// (editors::DeleteQuestionTexts, in its order).
inline constexpr int kDeleteQuestionFirstLine = 1;

// The untranslated lines, in order.
QStringList untranslatedMessages();

// The Delete question's sentences as the window's lines give them now, so a
// language chosen later is followed.
std::function<editors::DeleteQuestionTexts()> deleteQuestionTextsOf(const Tmainfrm& window);

}  // namespace quorvel::app
