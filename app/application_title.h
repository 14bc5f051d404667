#pragma once

#include <QString>

namespace quorvel::app {

// The application's title: the name the desktop shows for the program as a
// whole (task bar, window list), apart from the main window's caption.
void setApplicationTitle(const QString& title);
QString applicationTitle();

}  // namespace quorvel::app
