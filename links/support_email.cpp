/*
 * Builds a mailto link from the support address in the settings and the version text, and hands it
 * to the desktop services. Address and subject are encoded separately before they are joined, so
 * the link's own "?", "=" and "&" stay its separators.
 */
#include "links/support_email.h"

#include "store/desktop_services.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"

#include <QUrl>

namespace quorvel::links {

namespace {

// The characters an address keeps as they are: besides letters, digits and
// "-._~", those a mailto address may hold unencoded ("," separates addresses).
constexpr char kAddressCharacters[] = "!$'()*+,;:@";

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

void openSupportEmail(const store::SettingsFile& settings, store::DesktopServices& services,
                      const QString& versionText) {
    services.openUrl(supportMailtoLink(supportEmailAddress(settings), versionText));
}

}  // namespace quorvel::links
