#include "app/main_issue_commands.h"

#include "app/tmainfrm.h"
#include "app/window_messages.h"
#include "browser/issue_browser.h"
#include "browser/product_list.h"
#include "editors/tmainissuefrm.h"
#include "store/program_folder.h"

#include <QAction>
#include <QToolButton>

namespace quorvel::app {

void connectMainIssueCommands(Tmainfrm& mainfrm, Tmainissuefrm& editor) {
    browser::IssueBrowser& browser = mainfrm.issueBrowser();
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
    context.deleteQuestionTexts = deleteQuestionTextsOf(mainfrm);
    editor.setContext(context);

    Tmainissuefrm* target = &editor;
    const auto add = [target] { target->addIssue(); };
    // Edit and Delete act on the record the detail lines show; a narrowing
    // of the sub grid still waiting is done first, so Delete counts the
    // sub-issues of that record.
    const auto onShownRecord = [&browser](void (Tmainissuefrm::*command)(), Tmainissuefrm* on) {
        return [&browser, command, on] {
            if (browser.runGuarded([&browser] { browser.settleMainRecord(); })) {
                (on->*command)();
            }
        };
    };
    const auto edit = onShownRecord(&Tmainissuefrm::editIssue, target);
    const auto remove = onShownRecord(&Tmainissuefrm::deleteIssue, target);
    QObject::connect(mainfrm.main_btn_add, &QToolButton::clicked, target, add);
    QObject::connect(mainfrm.main_btn_edit, &QToolButton::clicked, target, edit);
    QObject::connect(mainfrm.main_btn_delete, &QToolButton::clicked, target, remove);
    QObject::connect(mainfrm.Add1, &QAction::triggered, target, add);
    QObject::connect(mainfrm.Edit1, &QAction::triggered, target, edit);
    QObject::connect(mainfrm.Delete1, &QAction::triggered, target, remove);
    browser.setMainEditCommand(edit);
    // A product new to the list joins it once an issue of it is saved.
    browser::ProductList* products = &browser.productList();
    QObject::connect(target, &Tmainissuefrm::productSaved, products,
                     [products](const QString& product) { products->addMissing({product}); });
}

}  // namespace quorvel::app
