#include "browser/enter_takes_completion.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace quorvel::browser {

namespace {

bool isEnter(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether the line edit shows a completion not yet accepted: the completed
// rest of the text, selected after the cursor.
bool showsInlineCompletion(const QLineEdit& line) {
    const QCompleter* completer = line.completer();
    return completer != nullptr && completer->completionMode() == QCompleter::InlineCompletion &&
           line.hasSelectedText() &&
           line.selectionStart() + line.selectedText().size() == line.text().size();
}

class EnterTakesCompletion final : public QObject {
  public:
    EnterTakesCompletion(QComboBox& box, QLineEdit& line) : QObject(&box), line_(line) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isEnter(*event) && showsInlineCompletion(line_)) {
            // With nothing selected the line edit no longer keeps Enter for
            // itself: the press goes on to the box and the dialog.
            line_.end(false);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QLineEdit& line_;
};

}  // namespace

void letEnterTakeCompletion(QComboBox& box) {
    QLineEdit* line = box.lineEdit();
    if (line == nullptr) {
        return;
    }
    auto* filter = new EnterTakesCompletion(box, *line);
    // The key reaches the box or its line edit, whichever holds the focus.
    box.installEventFilter(filter);
    line->installEventFilter(filter);
}

}  // namespace quorvel::browser
