#pragma once

class Tmainfrm;
class Tmainissuefrm;

namespace quorvel::app {

// Gives the main-issue editor the main window's tables, product list and
// services, and connects the main grid's Add, Edit and Delete to the
// main-issue commands: the buttons main_btn_add, main_btn_edit and
// main_btn_delete, the pop-up menu entries Add1, Edit1 and Delete1, and the
// grid's own Edit (a double click on a row). A failure of a command is shown
// in an error box. A product the editor saved joins the product list.
void wireMainIssueCommands(Tmainfrm& window, Tmainissuefrm& editor);

}  // namespace quorvel::app
