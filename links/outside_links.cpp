#include "links/outside_links.h"

#include "links/support_email.h"
#include "links/taboutdlg.h"
#include "links/website.h"
#include "widgets/guarded.h"

#include <QAbstractButton>
#include <QListWidget>

namespace quorvel::links {

OutsideLinks::OutsideLinks(const LinkControls& controls, const store::SettingsFile& settings,
                           widgets::DesktopServices& services, QString versionText,
                           widgets::FailureSink report, QObject* parent)
    : QObject(parent),
      controls_(controls),
      settings_(settings),
      services_(services),
      versionText_(std::move(versionText)),
      report_(std::move(report)),
      randomIndex_(systemRandomIndex()) {
    connect(controls_.btn_about, &QAbstractButton::clicked, this,
            [this] { widgets::guarded(report_, [this] { showAbout(); }); });
    connect(controls_.web_btn, &QAbstractButton::clicked, this,
            [this] { widgets::guarded(report_, [this] { openWebsite(); }); });
    connect(controls_.emailbtn, &QAbstractButton::clicked, this,
            [this] { widgets::guarded(report_, [this] { sendEmail(); }); });
    connect(controls_.updatebtn, &QAbstractButton::clicked, this,
            [this] { widgets::guarded(report_, [this] { checkForUpdates(); }); });
}

TAboutDlg& OutsideLinks::aboutdlg() {
    // The window owns the box as its parent, so this class does not delete it. The version text is
    // fixed at this point, while showAbout() refreshes the address.
    if (aboutdlg_ == nullptr) {
        aboutdlg_ = new TAboutDlg(versionText_, supportEmailAddress(settings_), controls_.window);
    }
    return *aboutdlg_;
}

void OutsideLinks::showAbout() {
    TAboutDlg& box = aboutdlg();
    // The address may have changed in the settings since the last showing.
    box.setSupportEmail(supportEmailAddress(settings_));
    box.execute();
}

void OutsideLinks::openWebsite() {
    openProductWebsite(settings_, services_, controls_.window);
}

void OutsideLinks::sendEmail() {
    openSupportEmail(settings_, services_, versionText_, controls_.window);
}

void OutsideLinks::checkForUpdates() {
    QStringList servers;
    for (int row = 0; row < controls_.serverlist->count(); ++row) {
        servers << controls_.serverlist->item(row)->text();
    }
    const bool selected = !controls_.serverlist->selectedItems().isEmpty();
    // The links:: prefix is needed: inside the class the bare name finds this member function,
    // which hides the free one.
    links::checkForUpdates(servers, selected, settings_, services_, controls_.window, randomIndex_);
}

}  // namespace quorvel::links
