#include "settings/tsettingfrm.h"

namespace quorvel::settings {

Tsettingfrm::Tsettingfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingfrm"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);
}

}  // namespace quorvel::settings
