#include "links/website.h"

#include "store/program_texts.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "widgets/desktop_services.h"

#include <QUrl>

namespace quorvel::links {

QString websiteLink(const QString& address) {
    // Tolerant parsing encodes what a user types into an address bar (a
    // blank in the path); the scheme comes out in lower case.
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return {};
    }
    return url.toString(QUrl::FullyEncoded);
}

QString productWebsiteAddress(const store::SettingsFile& settings) {
    namespace keys = store::keys;
    return settings
        .readString(keys::kSettings, keys::kWebSite, QString::fromLatin1(keys::kWebSiteDefault))
        .trimmed();
}

QString notAWebsiteMessage(const QString& address) {
    return store::shownText(store::texts::kNotAWebsite).arg(address);
}

void openProductWebsite(const store::SettingsFile& settings, widgets::DesktopServices& services,
                        QWidget* parent) {
    const QString address = productWebsiteAddress(settings);
    const QString link = websiteLink(address);
    if (link.isEmpty()) {
        services.showInformation(parent, store::shownText(store::texts::kInformationTitle),
                                 notAWebsiteMessage(address));
        return;
    }
    services.openUrl(link);
}

bool openProductWebsite(const store::SettingsFile& settings, widgets::DesktopServices& services) {
    const QString link = websiteLink(productWebsiteAddress(settings));
    return !link.isEmpty() && services.openUrl(link);
}

}  // namespace quorvel::links
