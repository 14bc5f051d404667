#include "editors/sub_issue_commands.h"

#include "editors/issue_delete.h"
#include "editors/shared_edit.h"
#include "editors/tsubissuefrm.h"

namespace quorvel::editors {

SubIssueCommands::SubIssueCommands(Tsubissuefrm& editor, ShowEditor showEditor)
    : editor_(editor), showEditor_(std::move(showEditor)) {
    if (!showEditor_) {
        showEditor_ = [](Tsubissuefrm& editor) { editor.exec(); };
    }
}

void SubIssueCommands::add() {
    if (editor_.prepareAdd()) {
        showEditor_(editor_);
    }
}

void SubIssueCommands::edit() {
    // A shared table's record stays locked while the editor is open.
    const SharedEditEnd editEnd(editor_.context().subdb);
    if (editor_.prepareEdit()) {
        showEditor_(editor_);
    }
}

void SubIssueCommands::remove() {
    const IssueEditorContext& context = editor_.context();
    if (context.subdb == nullptr || context.services == nullptr) {
        return;
    }
    deleteCurrentIssue(context.subdb, subIssueDeleteDetail(*context.subdb, context),
                       *context.services, context.window);
}

}  // namespace quorvel::editors
