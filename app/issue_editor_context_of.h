#pragma once

#include "editors/issue_editor_context.h"

class Tmainfrm;

namespace quorvel::app {

// What both issue editors work on, all the main window's: its tables, their
// code page, the settings file, the desktop, the program folder, the log-on
// name, the window itself and its Delete question's texts.
editors::IssueEditorContext issueEditorContextOf(Tmainfrm& window);

}  // namespace quorvel::app
