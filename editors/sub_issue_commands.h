#pragma once

#include <functional>

class Tsubissuefrm;

namespace quorvel::editors {

// The sub-issue grid's Add, Edit and Delete: Add and Edit prepare the
// sub-issue editor and show it; Delete removes the current sub-issue after a
// confirmation. Each works on what the editor's context holds and does
// nothing before the context is set. Failures of the table are left to the
// caller, which shows them.
class SubIssueCommands {
  public:
    // How the prepared editor is shown; by default modally, until it closes.
    using ShowEditor = std::function<void(Tsubissuefrm&)>;

    explicit SubIssueCommands(Tsubissuefrm& editor, ShowEditor showEditor = {});

    void add();
    void edit();
    void remove();

  private:
    Tsubissuefrm& editor_;
    ShowEditor showEditor_;
};

}  // namespace quorvel::editors
