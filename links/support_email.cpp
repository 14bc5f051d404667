#include "links/support_email.h"

#include "store/program_texts.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "widgets/desktop_services.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorvel::links {

namespace {

// The characters an address keeps as they are: besides letters, digits and
// "-._~", those a mailto address may hold unencoded ("," separates addresses).
constexpr char kAddressCharacters[] = "!$'()*+,;:@";

// RFC 5322's dot-atom: the characters an address may hold without quotes.
constexpr char kLocalPartPattern[] =
    "[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*";
// Labels of letters (any script, for international names), digits and
// hyphens, a hyphen never at either end.
constexpr char kDomainPattern[] =
    "[\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?(\\.[\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{"
    "N}])?)*";

// Characters outside the kept set become the %XX codes of their UTF-8 bytes, so the result is
// ASCII and fromLatin1 loses nothing. "[1.2]" gives "%5B1.2%5D".
QString percentEncoded(const QString& text, const QByteArray& keep = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

}  // namespace

QString supportEmailSubject(const QString& versionText) {
    return QStringLiteral("Quorvel [") + versionText + QStringLiteral("] - e-mail support");
}

QString supportEmailAddress(const store::SettingsFile& settings) {
    namespace keys = store::keys;
    // Blanks around the address are cut off, or they would end up in the link as "%20".
    return settings
        .readString(keys::kSettings, keys::kSupportEmail,
                    QString::fromLatin1(keys::kSupportEmailDefault))
        .trimmed();
}

QString supportMailtoLink(const QString& address, const QString& versionText) {
    return QStringLiteral("mailto:") + percentEncoded(address, kAddressCharacters) +
           QStringLiteral("?subject=") + percentEncoded(supportEmailSubject(versionText)) +
           QStringLiteral("&body=");
}

bool isPlainEmailAddress(const QString& address) {
    static const QRegularExpression plain(
        QStringLiteral("\\A%1@%2\\z")
            .arg(QLatin1String(kLocalPartPattern), QLatin1String(kDomainPattern)));
    return plain.match(address).hasMatch();
}

QString notAnEmailAddressMessage(const QString& address) {
    return store::shownText(store::texts::kNotAnEmailAddress).arg(address);
}

void openSupportEmail(const store::SettingsFile& settings, widgets::DesktopServices& services,
                      const QString& versionText, QWidget* parent) {
    const QString address = supportEmailAddress(settings);
    if (!isPlainEmailAddress(address)) {
        services.showInformation(parent, store::shownText(store::texts::kInformationTitle),
                                 notAnEmailAddressMessage(address));
        return;
    }
    services.openUrl(supportMailtoLink(address, versionText));
}

}  // namespace quorvel::links
