#pragma once

class QComboBox;

namespace quorvel::browser {

// An editable combo box completes typed text in place ("C" shows "C|losed",
// the rest selected), and its line edit takes the first Enter only to accept
// that completion, so a second Enter is needed to press the dialog's default
// button or run the box's own Enter handler. From here on Enter accepts the
// completion and goes on as Enter: one press does both.
void letEnterTakeCompletion(QComboBox& box);

}  // namespace quorvel::browser
