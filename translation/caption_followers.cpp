#include "translation/caption_followers.h"

#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace quorvel::translation {

namespace {

// The text a screen reader hears for a caption: "&Open" is "Open", "&&" one
// "&".
QString withoutMnemonic(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    return text;
}

}  // namespace

void renameAccessible(QWidget* widget, const QString& oldText, const QString& newText) {
    if (widget != nullptr && widget->accessibleName() == withoutMnemonic(oldText)) {
        widget->setAccessibleName(withoutMnemonic(newText));
    }
}

void followCaption(QObject* object, const QString& oldText, const QString& newText) {
    if (auto* label = qobject_cast<QLabel*>(object)) {
        QWidget* buddy = label->buddy();
        if (buddy != nullptr && buddy->accessibleName().isEmpty()) {
            buddy->setAccessibleName(withoutMnemonic(newText));
        }
        renameAccessible(buddy, oldText, newText);
        // A label also names the other parts of its row that repeat it: a
        // date picker around its buddy, the picker's tick box, a browse
        // button beside the field.
        if (QWidget* row = label->parentWidget()) {
            for (QWidget* inside : row->findChildren<QWidget*>()) {
                renameAccessible(inside, oldText, newText);
            }
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        for (QWidget* inside : group->findChildren<QWidget*>()) {
            renameAccessible(inside, oldText, newText);
        }
    }
}

}  // namespace quorvel::translation
