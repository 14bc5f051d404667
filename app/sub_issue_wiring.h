#pragma once

class Tmainfrm;
class Tsubissuefrm;

namespace quorvel::app {

// Gives the sub-issue editor the main window's tables and services, and
// connects the sub grid's Add, Edit and Delete to the sub-issue commands: the
// buttons sub_btn_add, sub_btn_edit and sub_btn_delete, the pop-up menu
// entries Add2, Edit2 and Delete2, and the grid's own Edit (a double click on
// a row). A failure of a command is shown in an error box.
void wireSubIssueCommands(Tmainfrm& window, Tsubissuefrm& editor);

}  // namespace quorvel::app
