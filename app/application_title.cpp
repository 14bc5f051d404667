/*
 * Keeps no copy of the title: both functions go straight to Qt's application-wide display name.
 */
#include "app/application_title.h"

#include <QGuiApplication>

namespace quorvel::app {

void setApplicationTitle(const QString& title) {
    QGuiApplication::setApplicationDisplayName(title);
}

QString applicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

}  // namespace quorvel::app
