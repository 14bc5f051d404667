#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::links {

inline constexpr char kUpdateDataFile[] = "quorvelnet.dat";

// The updater's one argument for a server line: "/URL:", the line as it is
// (blank or without a closing "/" alike) and "quorvelnet.dat".
QString updaterArgument(const QString& serverLine);

// A number from 0 to bound - 1, every one equally likely.
using RandomIndex = std::function<int(int bound)>;
RandomIndex systemRandomIndex();

// "Check for updates": without a selected server, the error box "Error! No
// server specified!"; otherwise one of the server lines, chosen at random,
// goes to the updater program of the settings key Updater (found on PATH),
// started with its one argument and never through a shell. Whether the
// updater could be started is not looked at.
void checkForUpdates(const QStringList& servers, bool serverSelected,
                     const store::SettingsFile& settings, widgets::DesktopServices& services,
                     QWidget* parent, const RandomIndex& randomIndex);

}  // namespace quorvel::links
