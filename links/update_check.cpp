#include "links/update_check.h"

#include "store/program_texts.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "widgets/desktop_services.h"

#include <QRandomGenerator>

#include <algorithm>

namespace quorvel::links {

QString updaterArgument(const QString& serverLine) {
    return QStringLiteral("/URL:") + serverLine + QString::fromLatin1(kUpdateDataFile);
}

RandomIndex systemRandomIndex() {
    return [](int bound) { return static_cast<int>(QRandomGenerator::global()->bounded(bound)); };
}

void checkForUpdates(const QStringList& servers, bool serverSelected,
                     const store::SettingsFile& settings, widgets::DesktopServices& services,
                     QWidget* parent, const RandomIndex& randomIndex) {
    if (!serverSelected || servers.isEmpty()) {
        services.showError(parent, store::shownText(store::texts::kErrorTitle),
                           store::shownText(store::texts::kNoUpdateServer));
        return;
    }
    namespace keys = store::keys;
    const QString updater =
        settings
            .readString(keys::kSettings, keys::kUpdater, QString::fromLatin1(keys::kUpdaterDefault))
            .trimmed();
    if (updater.isEmpty()) {
        return;
    }
    const int count = static_cast<int>(servers.size());
    const int chosen = std::clamp(randomIndex(count), 0, count - 1);
    services.startProgram(updater, {updaterArgument(servers.at(chosen))});
}

}  // namespace quorvel::links
