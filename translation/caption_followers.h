#pragma once

class QObject;
class QString;
class QWidget;

namespace quorvel::translation {

// Accessible names that repeated a caption follow it when it changes, so that
// a screen reader keeps saying what the window shows.

// `widget`'s accessible name becomes `newText` when it was `oldText` (each
// without its "&" marks, which a screen reader does not say).
void renameAccessible(QWidget* widget, const QString& oldText, const QString& newText);

// After the caption of a label or a group box changed: the label's buddy and
// the other parts of its row, or the controls in the group, that the old
// caption named take the new one.
void followCaption(QObject* object, const QString& oldText, const QString& newText);

}  // namespace quorvel::translation
