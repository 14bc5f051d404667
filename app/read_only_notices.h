#pragma once

#include <QString>

#include <functional>

namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::app {

// How the program tells that a file it meant to change is read-only
// (store/read_only_notice.h): in an information box over the active window,
// through the desktop services, so tests see the box without a click.
std::function<void(const QString& text)> readOnlyNoticeBox(widgets::DesktopServices& services);

}  // namespace quorvel::app
