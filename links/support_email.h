#pragma once

#include <QString>

namespace quorvel::store {
class DesktopServices;
class SettingsFile;
}  // namespace quorvel::store

namespace quorvel::links {

// The support e-mail's subject: "Quorvel [", the version text, "] - e-mail support".
QString supportEmailSubject(const QString& versionText);

// The support address of the settings key SupportEmail.
QString supportEmailAddress(const store::SettingsFile& settings);

// "mailto:", the address, "?subject=", the subject and "&body=" with nothing
// after it, percent-encoded as mailto links require: the subject's blanks,
// brackets and every other character but letters, digits and "-._~", and in
// the address everything that would end it or change the link's meaning ("?",
// "&", "#", "%", blanks ...), so the address can never add a field to the link.
QString supportMailtoLink(const QString& address, const QString& versionText);

// "Email": opens a new support e-mail in the desktop's mail program, without
// waiting for it or looking at the result.
void openSupportEmail(const store::SettingsFile& settings, store::DesktopServices& services,
                      const QString& versionText);

}  // namespace quorvel::links
