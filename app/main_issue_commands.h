#pragma once

class Tmainfrm;
class Tmainissuefrm;

namespace quorvel::app {

// Hands the main-issue editor what it works on (the main window's tables,
// product list and shared objects) and connects the main grid's Add, Edit and
// Delete: the buttons main_btn_add, main_btn_edit and main_btn_delete, the
// pop-up menu entries Add1, Edit1 and Delete1, and the double click on a row,
// which acts as Edit.
void connectMainIssueCommands(Tmainfrm& mainfrm, Tmainissuefrm& editor);

}  // namespace quorvel::app
