#include "editors/centred_modal.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace quorvel::editors {

namespace {

void centreOnScreen(QDialog& dialog) {
    QScreen* screen = dialog.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
}

}  // namespace

void execCentred(QDialog& dialog, QWidget& firstInput) {
    dialog.adjustSize();
    centreOnScreen(dialog);
    firstInput.setFocus(Qt::OtherFocusReason);
    dialog.exec();
}

}  // namespace quorvel::editors
