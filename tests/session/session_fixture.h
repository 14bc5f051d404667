#pragma once

#include "app/startup_sequence.h"
#include "app/tmainfrm.h"
#include "store/settings_file.h"
#include "tests/session/issue_fixture.h"
#include "tests/support/recording_desktop_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quorvel::session_testing {

// A temporary program folder, the recorded desktop and main windows created on
// that folder with the program's start-up sequence.
class ProgramFolder {
  public:
    ProgramFolder() { QVERIFY(dir_.isValid()); }

    QString path(const QString& name = {}) const { return dir_.path() + u'/' + name; }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    void mkdir(const QString& name) const { QVERIFY(QDir(dir_.path()).mkpath(name)); }

    // Products "Editor" and "Viewer", statuses "Open" and "Closed", a record
    // with no product, and one sub-issue per main issue beside them.
    void createDatabase(const QString& folder = {}) const {
        if (!folder.isEmpty()) {
            mkdir(folder);
        }
        const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
        createMainTable(path(prefix + "Maindb.dbf"), {{"m1", "Editor", "Open"},
                                                      {"m2", "Editor", "Closed"},
                                                      {"m3", "Viewer", "Open"},
                                                      {"m4", "Editor", "Open"},
                                                      {"m5", "", "Open"}});
        createSubTable(path(prefix + "Subdb.dbf"), {"m1", "m2", "m3"});
    }

    store::SettingsFile settings() const { return store::SettingsFile(path("Quorvel.ini")); }

    QByteArray readBytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    QString read(const QString& section, const QString& key) const {
        return settings().readString(section, key, QStringLiteral("<absent>"));
    }

    std::unique_ptr<app::Tmainfrm> start() {
        return std::make_unique<app::Tmainfrm>(path(), services, app::programStartupSequence());
    }

    widgets::RecordingDesktopServices services;

  private:
    QTemporaryDir dir_;
};

}  // namespace quorvel::session_testing
