#pragma once

#include <functional>

class Tmainfrm;
class Tsubissuefrm;

namespace quorvel::app {

// Gives the sub-issue editor the main window's tables and services and connects
// the sub grid's Add, Edit and Delete buttons and menu entries to the
// sub-issue commands. Gives the Edit command, for the sub grid's double click.
// A failure of a command is shown in an error box.
std::function<void()> wireSubIssueCommands(Tmainfrm& window, Tsubissuefrm& editor);

}  // namespace quorvel::app
