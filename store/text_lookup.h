#pragma once

#include <QString>

namespace quorvel::store {

// A text the program shows beyond the captions of its windows' controls: a
// message box's title, sentence or buttons, the texts of a dialog made when
// it is needed, a message in the status bar. A language file gives it in its
// section ResourceStrings under `name`; `english` is the text without one.
struct ProgramText {
    const char* name;
    const char* english;
};

// The text in the current language: what the loaded language file gives under
// its name, else the English text. Asked at the moment the text is shown, so
// a language chosen meanwhile is followed. May be called from any thread.
QString shownText(const ProgramText& text);

// Where shownText reads a language's texts. The translation core installs
// itself while it exists; without a source every text is English. A source
// gives a null text for a name the language does not give.
using ProgramTextSource = QString (*)(const QString& name);
void setProgramTextSource(ProgramTextSource source);

}  // namespace quorvel::store
