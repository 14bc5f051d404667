#pragma once

#include <functional>

class QWidget;
class Tsubissuefrm;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class DesktopServices;
}

namespace quorvel::editors {

// The sub-issue grid's Add, Edit and Delete: Add and Edit prepare the
// sub-issue editor and show it modally; Delete removes the current sub-issue
// after a confirmation. Failures of the table are left to the caller, which
// shows them.
class SubIssueCommands {
  public:
    // How the prepared editor is shown; by default modally, until it closes.
    using ShowEditor = std::function<void(Tsubissuefrm&)>;

    SubIssueCommands(Tsubissuefrm& editor, engine::TDbfTable& subdb,
                     store::DesktopServices& services, QWidget* window, ShowEditor showEditor = {});

    void add();
    void edit();
    void remove();

  private:
    Tsubissuefrm& editor_;
    engine::TDbfTable& subdb_;
    store::DesktopServices& services_;
    QWidget* window_;
    ShowEditor showEditor_;
};

}  // namespace quorvel::editors
