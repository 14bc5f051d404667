#include "editors/sub_issue_commands.h"

#include "editors/tsubissuefrm.h"
#include "engine/dbf_table.h"
#include "store/desktop_services.h"

namespace quorvel::editors {

namespace {

constexpr char kConfirmTitle[] = "Confirm";
constexpr char kAreYouSure[] = "Are you sure?";

}  // namespace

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
    if (editor_.prepareEdit()) {
        showEditor_(editor_);
    }
}

void SubIssueCommands::remove() {
    if (!subdb_.Active()) {
        return;
    }
    if (!services_.confirm(window_, QString::fromLatin1(kConfirmTitle),
                           QString::fromLatin1(kAreYouSure))) {
        return;
    }
    // Without a visible record the table refuses, and nothing is deleted.
    subdb_.Delete();
}

}  // namespace quorvel::editors
