#include "app/main_issue_wiring.h"

#include "app/issue_editor_context_of.h"
#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/product_list.h"
#include "editors/main_issue_commands.h"
#include "editors/tmainissuefrm.h"
#include "widgets/guarded.h"

#include <QAction>
#include <QToolButton>

#include <functional>
#include <memory>

namespace quorvel::app {

void wireMainIssueCommands(Tmainfrm& window, Tmainissuefrm& editor) {
    browser::IssueBrowser& browser = window.issueBrowser();
    editors::IssueEditorContext context = issueEditorContextOf(window);
    browser::ProductList* products = &browser.productList();
    context.selectedProduct = [products] { return products->selected(); };
    editor.setContext(context);

    auto commands = std::make_shared<editors::MainIssueCommands>(editor);
    // Each command is a handler of its own: a failure ends there, in a box.
    const auto guarded = [&window](std::function<void()> command) {
        return [&window, command] { widgets::guarded(window.desktopServices(), &window, command); };
    };
    // Edit and Delete act on the record the detail lines show; a narrowing
    // of the sub grid still waiting is done first, so Delete counts the
    // sub-issues of that record.
    const auto add = guarded([&browser, commands] {
        const std::int64_t before = browser.mainRecords();
        commands->add();
        browser.showAddedMainRecord(before);
    });
    const auto edit = guarded([&browser, commands] {
        browser.settleMainRecord();
        commands->edit();
    });
    const auto remove = guarded([&browser, commands] {
        browser.settleMainRecord();
        commands->remove();
    });
    QObject::connect(window.main_btn_add, &QToolButton::clicked, &editor, add);
    QObject::connect(window.Add1, &QAction::triggered, &editor, add);
    QObject::connect(window.main_btn_edit, &QToolButton::clicked, &editor, edit);
    QObject::connect(window.Edit1, &QAction::triggered, &editor, edit);
    QObject::connect(window.main_btn_delete, &QToolButton::clicked, &editor, remove);
    QObject::connect(window.Delete1, &QAction::triggered, &editor, remove);
    browser.setMainEditCommand(edit);

    // A product new to the list joins it once an issue of it is saved.
    QObject::connect(&editor, &Tmainissuefrm::productSaved, products,
                     [products](const QString& product) { products->addMissing({product}); });
}

}  // namespace quorvel::app
