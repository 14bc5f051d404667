#include "app/issue_editor_context_of.h"

#include "app/tmainfrm.h"
#include "app/window_messages.h"
#include "browser/issue_browser.h"
#include "store/program_folder.h"

namespace quorvel::app {

editors::IssueEditorContext issueEditorContextOf(Tmainfrm& window) {
    browser::IssueBrowser& browser = window.issueBrowser();
    editors::IssueEditorContext context;
    context.maindb = &browser.mainTable();
    context.subdb = &browser.subTable();
    context.codec = &browser.codec();
    context.settings = &window.settingsFile();
    context.services = &window.desktopServices();
    context.programFolder = store::withTrailingSeparator(window.programFolder());
    context.logOnName = [&window] { return window.logOnName(); };
    context.window = &window;
    context.deleteQuestionTexts = deleteQuestionTextsOf(window);
    return context;
}

}  // namespace quorvel::app
