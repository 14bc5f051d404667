#include "app/sub_issue_wiring.h"

#include "app/failure_report.h"
#include "app/tmainfrm.h"
#include "app/window_messages.h"
#include "browser/issue_browser.h"
#include "editors/sub_issue_commands.h"
#include "editors/tsubissuefrm.h"
#include "store/program_folder.h"

#include <QAction>
#include <QToolButton>

#include <exception>
#include <memory>

namespace quorvel::app {

std::function<void()> wireSubIssueCommands(Tmainfrm& window, Tsubissuefrm& editor) {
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
    editor.setContext(context);

    auto commands = std::make_shared<editors::SubIssueCommands>(editor, browser.subTable(),
                                                                window.desktopServices(), &window);
    // Each command is a handler of its own: a failure ends there, in a box.
    // It first settles the record it acts on, the one the detail lines show:
    // Add links to the main record, Edit and Delete take the sub record.
    using Settle = void (browser::IssueBrowser::*)();
    const auto guarded = [&window, &browser, commands](void (editors::SubIssueCommands::*command)(),
                                                       Settle settle) {
        return [&window, &browser, commands, command, settle] {
            try {
                (browser.*settle)();
                ((*commands).*command)();
            } catch (const std::exception& failure) {
                reportFailure(window.desktopServices(), &window, failure);
            }
        };
    };
    const auto add =
        guarded(&editors::SubIssueCommands::add, &browser::IssueBrowser::settleMainRecord);
    const auto edit =
        guarded(&editors::SubIssueCommands::edit, &browser::IssueBrowser::settleSubRecord);
    const auto remove =
        guarded(&editors::SubIssueCommands::remove, &browser::IssueBrowser::settleSubRecord);
    QObject::connect(window.sub_btn_add, &QToolButton::clicked, &editor, add);
    QObject::connect(window.Add2, &QAction::triggered, &editor, add);
    QObject::connect(window.sub_btn_edit, &QToolButton::clicked, &editor, edit);
    QObject::connect(window.Edit2, &QAction::triggered, &editor, edit);
    QObject::connect(window.sub_btn_delete, &QToolButton::clicked, &editor, remove);
    QObject::connect(window.Delete2, &QAction::triggered, &editor, remove);
    return edit;
}

}  // namespace quorvel::app
