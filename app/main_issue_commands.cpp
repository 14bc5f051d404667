/*
 * Fills the editor's context from the main window and its browser, then routes buttons, menu
 * entries and the row command to the same three editor calls. The context is set before anything
 * is connected, so no command wired here reaches the editor without it.
 */
#include "app/main_issue_commands.h"

#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "store/program_folder.h"

#include <QAction>
#include <QToolButton>

namespace quorvel::app {

void connectMainIssueCommands(Tmainfrm& mainfrm, Tmainissuefrm& editor) {
    browser::IssueBrowser& browser = mainfrm.issueBrowser();
    // The context points at objects reached through the main window, which must outlive the
    // editor's use of them.
    editors::IssueEditorContext context;
    context.programFolder = store::withTrailingSeparator(mainfrm.programFolder());
    context.settings = &mainfrm.settingsFile();
    context.services = &mainfrm.desktopServices();
    context.codec = &browser.codec();
    context.logOnName = [&mainfrm] { return mainfrm.logOnName(); };
    context.maindb = &browser.mainTable();
    context.subdb = &browser.subTable();
    context.productList = mainfrm.lb_projects;
    context.window = &mainfrm;
    editor.setContext(context);

    Tmainissuefrm* target = &editor;
    const auto add = [target] { target->addIssue(); };
    const auto edit = [target] { target->editIssue(); };
    const auto remove = [target] { target->deleteIssue(); };
    // With the editor as context object, Qt drops these connections when it is destroyed.
    QObject::connect(mainfrm.main_btn_add, &QToolButton::clicked, target, add);
    QObject::connect(mainfrm.main_btn_edit, &QToolButton::clicked, target, edit);
    QObject::connect(mainfrm.main_btn_delete, &QToolButton::clicked, target, remove);
    QObject::connect(mainfrm.Add1, &QAction::triggered, target, add);
    QObject::connect(mainfrm.Edit1, &QAction::triggered, target, edit);
    QObject::connect(mainfrm.Delete1, &QAction::triggered, target, remove);
    // Not a Qt connection, so it must be cleared before the editor goes.
    browser.setMainEditCommand(edit);
}

}  // namespace quorvel::app
