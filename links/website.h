#pragma once

namespace quorvel::store {
class DesktopServices;
class SettingsFile;
}  // namespace quorvel::store

namespace quorvel::links {

// Opens the product website, the address of the settings key WebSite, with the
// desktop's default handler, without waiting for the browser. An address set
// to empty text opens nothing. Gives whether the desktop took the address.
bool openProductWebsite(const store::SettingsFile& settings, store::DesktopServices& services);

}  // namespace quorvel::links
