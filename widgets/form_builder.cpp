#include "widgets/form_builder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>

namespace quorvel::widgets {

void markRequired(QLabel& label) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label.setPalette(palette);
}

QLineEdit* textBox(const char* objectName, int maxLength, QWidget* parent) {
    auto* box = named(new QLineEdit(parent), objectName);
    if (maxLength > 0) {
        box->setMaxLength(maxLength);
    }
    return box;
}

QComboBox* comboBox(const char* objectName, int maxLength, QWidget* parent) {
    auto* box = named(new QComboBox(parent), objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (maxLength > 0) {
        box->lineEdit()->setMaxLength(maxLength);
    }
    return box;
}

QAction* menuEntry(QMenu* menu, const char* objectName, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

void menuSeparator(QMenu* menu, const char* objectName) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(objectName));
}

}  // namespace quorvel::widgets
