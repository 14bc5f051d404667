#pragma once

#include <QString>

class QWidget;

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::links {

// The WebSite value as the desktop may get it: an http or https URL with a
// host, in its encoded form ("https://example.org/a%20b"); empty for any
// other value. The desktop's opener takes whatever it is given: a file URL
// would open a local file, "javascript:" a script and "--help" an option of
// the opener itself.
QString websiteLink(const QString& address);

// The address of the settings key WebSite, without surrounding blanks.
QString productWebsiteAddress(const store::SettingsFile& settings);

// The sentence that tells why an address is not opened.
QString notAWebsiteMessage(const QString& address);

// "Website": opens the product website with the desktop's default handler,
// without waiting for the browser; an address that websiteLink refuses opens
// nothing and is told in an information box over `parent`.
void openProductWebsite(const store::SettingsFile& settings, widgets::DesktopServices& services,
                        QWidget* parent);

// The first start's opening: as "Website", but a refused address is passed
// over without a word, since the user asked for nothing. Gives whether the
// address went to the desktop.
bool openProductWebsite(const store::SettingsFile& settings, widgets::DesktopServices& services);

}  // namespace quorvel::links
