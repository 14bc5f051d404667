#pragma once

#include "settings/tsettingfrm.h"
#include "store/settings_file.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quorvel::settings::testing {

// What a test of the settings dialog works with, made afresh for each test
// function: a program folder, its settings file, the desktop double, the
// translation manager and the dialog, taken down in the reverse order.
class SettingsDialogTest : public QObject {
  protected:
    QString path(const QString& name) const { return folder_->path() + u'/' + name; }

    // An empty program folder, for a test to lay files into before the dialog.
    void makeFolder() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }
    // The settings file, the doubles and the dialog on the folder.
    void openDialog(Tsettingfrm::RepaintGrids repaintGrids = {}) {
        settings_ = std::make_unique<store::SettingsFile>(path("Quorvel.ini"));
        services_ = std::make_unique<widgets::RecordingDesktopServices>();
        manager_ = std::make_unique<translation::TLangManager>();
        dialog_ = std::make_unique<Tsettingfrm>(folder_->path(), *settings_, *services_, *manager_,
                                                std::move(repaintGrids));
    }
    void closeAll() {
        dialog_.reset();
        manager_.reset();
        services_.reset();
        settings_.reset();
        folder_.reset();
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<store::SettingsFile> settings_;
    std::unique_ptr<widgets::RecordingDesktopServices> services_;
    // The program's one translation core, behind every manager.
    const translation::TLangCore langCore_{QString()};
    std::unique_ptr<translation::TLangManager> manager_;
    std::unique_ptr<Tsettingfrm> dialog_;
};

}  // namespace quorvel::settings::testing
