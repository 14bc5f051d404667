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

// Whether the address is a plain one, "name@example.org": a local part of
// the characters an unquoted address may hold, in dot-separated runs, an "@"
// and a host name of letters, digits and hyphens in dot-separated labels.
// Anything more (a display name, a second address, a "mailto:" of its own,
// blanks, fields after "?") is not a support address.
bool isPlainEmailAddress(const QString& address);

// The sentence that tells why an address is not written to.
QString notAnEmailAddressMessage(const QString& address);

// "Email": opens a new support e-mail in the desktop's mail program, without
// waiting for it or looking at the result. An address that is not a plain
// one opens nothing and is told in an information box over `parent`.
void openSupportEmail(const store::SettingsFile& settings, widgets::DesktopServices& services,
                      const QString& versionText, QWidget* parent = nullptr);

}  // namespace quorvel::links
