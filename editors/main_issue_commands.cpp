#include "editors/main_issue_commands.h"

#include "editors/centred_modal.h"
#include "editors/issue_delete.h"
#include "editors/shared_edit.h"
#include "editors/tmainissuefrm.h"

#include <QComboBox>

namespace quorvel::editors {

MainIssueCommands::MainIssueCommands(Tmainissuefrm& editor, ShowEditor showEditor)
    : editor_(editor), showEditor_(std::move(showEditor)) {
    if (!showEditor_) {
        // Typing starts in the first box the user fills, not in the ID display.
        showEditor_ = [](Tmainissuefrm& editor) { execCentred(editor, *editor.cb_product); };
    }
}

void MainIssueCommands::add() {
    if (editor_.context().services == nullptr) {
        return;
    }
    if (editor_.prepareAdd()) {
        editor_.showStep();
        showEditor_(editor_);
    }
}

void MainIssueCommands::edit() {
    if (editor_.context().services == nullptr) {
        return;
    }
    // A shared table's record stays locked while the editor is open.
    const SharedEditEnd editEnd(editor_.context().maindb);
    if (editor_.prepareEdit()) {
        editor_.showStep();
        showEditor_(editor_);
    }
}

void MainIssueCommands::remove() {
    const IssueEditorContext& context = editor_.context();
    if (context.services == nullptr) {
        return;
    }
    deleteCurrentIssue(context.maindb, mainIssueDeleteDetail(context), *context.services,
                       context.window);
}

}  // namespace quorvel::editors
