#include "app/sub_issue_wiring.h"

#include "app/issue_editor_context_of.h"
#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "editors/sub_issue_commands.h"
#include "editors/tsubissuefrm.h"
#include "widgets/guarded.h"

#include <QAction>
#include <QToolButton>

#include <functional>
#include <memory>

namespace quorvel::app {

void wireSubIssueCommands(Tmainfrm& window, Tsubissuefrm& editor) {
    browser::IssueBrowser& browser = window.issueBrowser();
    editor.setContext(issueEditorContextOf(window));

    auto commands = std::make_shared<editors::SubIssueCommands>(editor);
    // Each command is a handler of its own: a failure ends there, in a box.
    const auto guarded = [&window](std::function<void()> command) {
        return [&window, command] { widgets::guarded(window.desktopServices(), &window, command); };
    };
    // Each first settles the record it acts on, the one the detail lines
    // show: Add links to the main record, Edit and Delete take the sub record.
    const auto add = guarded([&browser, commands] {
        browser.settleMainRecord();
        const std::int64_t before = browser.subRecords();
        commands->add();
        browser.showAddedSubRecord(before);
    });
    const auto edit = guarded([&browser, commands] {
        browser.settleSubRecord();
        commands->edit();
    });
    const auto remove = guarded([&browser, commands] {
        browser.settleSubRecord();
        commands->remove();
    });
    QObject::connect(window.sub_btn_add, &QToolButton::clicked, &editor, add);
    QObject::connect(window.Add2, &QAction::triggered, &editor, add);
    QObject::connect(window.sub_btn_edit, &QToolButton::clicked, &editor, edit);
    QObject::connect(window.Edit2, &QAction::triggered, &editor, edit);
    QObject::connect(window.sub_btn_delete, &QToolButton::clicked, &editor, remove);
    QObject::connect(window.Delete2, &QAction::triggered, &editor, remove);
    browser.setSubEditCommand(edit);
}

}  // namespace quorvel::app
