#include "settings/tsettingfrm.h"

Tsettingfrm::Tsettingfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingfrm"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);
}
