#pragma once

#include "store/text_lookup.h"

class QLabel;
class QObject;
class QStatusBar;
class QWidget;

namespace quorvel::translation {

// Sets a Qt property of `object` (its "accessibleName", a label's "text") to
// a program text in the current language, and again after every translation
// of the window it is in: a control the program makes at run time (a message
// in the status bar) keeps the language its window shows. `text` must live as
// long as the program (the texts of store/program_texts.h do).
void showFollowingLanguage(QObject& object, const char* property, const store::ProgramText& text);

// A label for messages of the program in `bar`, before its permanent panels
// where a status bar's messages stand: hidden until it has a text, shown as
// plain text, named `objectName` and, for screen readers, `accessibleName` in
// the current language.
QLabel* addStatusMessage(QStatusBar& bar, const char* objectName,
                         const store::ProgramText& accessibleName);

// Sets every such property inside `window` anew; whoever changes the language
// has this done for each window after the translation.
void refreshFollowingTexts(QWidget& window);

}  // namespace quorvel::translation
