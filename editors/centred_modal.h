#pragma once

class QDialog;
class QWidget;

namespace quorvel::editors {

// Shows `dialog` modally at the size of its contents, centred on its screen
// (the primary one when it has none yet), with the focus in `firstInput`;
// returns once it is closed.
void execCentred(QDialog& dialog, QWidget& firstInput);

}  // namespace quorvel::editors
