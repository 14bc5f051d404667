/*
 * Reads the website address from the settings and hands it to the desktop services.
 */
#include "links/website.h"

#include "store/desktop_services.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"

namespace quorvel::links {

bool openProductWebsite(const store::SettingsFile& settings, store::DesktopServices& services) {
    namespace keys = store::keys;
    const QString address =
        settings
            .readString(keys::kSettings, keys::kWebSite, QString::fromLatin1(keys::kWebSiteDefault))
            .trimmed();
    // The address is already trimmed, so one of spaces alone also counts as empty.
    if (address.isEmpty()) {
        return false;
    }
    return services.openUrl(address);
}

}  // namespace quorvel::links
