#include "editors/sub_issue_commands.h"

#include "editors/issue_delete.h"
#include "editors/shared_edit.h"
#include "editors/tsubissuefrm.h"

namespace quorvel::editors {

SubIssueCommands::SubIssueCommands(Tsubissuefrm& editor, engine::TDbfTable& subdb,
                                   store::DesktopServices& services, QWidget* window,
                                   ShowEditor showEditor)
    : editor_(editor),
      subdb_(subdb),
      services_(services),
      window_(window),
      showEditor_(std::move(showEditor)) {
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
    const SharedEditEnd editEnd(&subdb_);
    if (editor_.prepareEdit()) {
        showEditor_(editor_);
    }
}

void SubIssueCommands::remove() {
    deleteCurrentIssue(&subdb_, subIssueDeleteDetail(subdb_, editor_.context()), services_,
                       window_);
}

}  // namespace quorvel::editors
