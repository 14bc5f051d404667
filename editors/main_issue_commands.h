#pragma once

#include <functional>

class Tmainissuefrm;

namespace quorvel::editors {

// The main grid's Add, Edit and Delete: Add and Edit prepare the main-issue
// editor and show it; Delete removes the current main issue after a
// confirmation. Each works on what the editor's context holds and does
// nothing before the context is set. Failures of the table are left to the
// caller, which shows them.
class MainIssueCommands {
  public:
    // How the prepared editor is shown; by default modally and centred on the
    // screen, until it closes.
    using ShowEditor = std::function<void(Tmainissuefrm&)>;

    explicit MainIssueCommands(Tmainissuefrm& editor, ShowEditor showEditor = {});

    // Add: prepares the editor for a new issue of the selected product and
    // shows it; nothing when the main table is not open.
    void add();
    // Edit: loads the main table's current record and shows the editor;
    // nothing without an open table and a current record.
    void edit();
    // Delete: "Are you sure?" over the issue's identifier, subject and
    // sub-issue count, No the default; on Yes the current main issue is
    // deleted.
    void remove();

  private:
    Tmainissuefrm& editor_;
    ShowEditor showEditor_;
};

}  // namespace quorvel::editors
