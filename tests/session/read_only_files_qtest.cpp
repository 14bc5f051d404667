#include "app/application_windows.h"
#include "app/read_only_notices.h"
#include "app/startup_sequence.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/read_only_notice.h"
#include "store/settings_keys.h"
#include "store/write_access.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>

using namespace quorvel;
using session_testing::ProgramFolder;
namespace k = store::keys;
namespace mt = store::main_table;

namespace {

// The files of the program folder that a run writes, as a user who may not
// write them finds them.
const QStringList kReadOnlyFiles{"Quorvel.ini", "priority.dat", "maingrd.dat", "subgrd.dat"};

std::map<QString, QByteArray> bytesOf(const ProgramFolder& folder, const QStringList& names) {
    std::map<QString, QByteArray> bytes;
    for (const QString& name : names) {
        QFile file(folder.path(name));
        bytes[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    return bytes;
}

QStringList noticesOf(const widgets::RecordingDesktopServices& services) {
    QStringList texts;
    for (const widgets::DesktopCall& call : services.callsNamed("showInformation")) {
        texts << call.arguments.last();
    }
    return texts;
}

}  // namespace

class ReadOnlyFilesTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const translation::TLangCore langCore_;

  private slots:
    void aRunGoesOnWithFilesItMayNotWrite();
};

// Start-up reopens the last database, the editor adds an issue and close
// saves: every write to a read-only file is passed over with one notice per
// file, the files stay byte for byte, and the run sees what it wrote.
void ReadOnlyFilesTest::aRunGoesOnWithFilesItMayNotWrite() {
    ProgramFolder folder;
    folder.createDatabase();
    folder.write("priority.dat", "High\r\n");
    // Layouts of the user's own, which every leaving writes.
    const QByteArray layout = "[Layout]\nFormat=1\nColumns=1\n[Column1]\nField=SUBJECT\n";
    folder.write("maingrd.dat", layout);
    folder.write("subgrd.dat", layout);
    // A first run, allowed to write, leaves settings and layouts behind.
    folder.start()->close();
    const std::map<QString, QByteArray> before = bytesOf(folder, kReadOnlyFiles);
    for (const QString& name : kReadOnlyFiles) {
        QVERIFY2(before.at(name) != "<missing>", qPrintable(name));
    }
    const int startsBefore = folder.settings().readInteger(k::kDatabase, k::kNeedBackup, -1);
    folder.services.clearCalls();

    QStringList readOnlyPaths;
    for (const QString& name : kReadOnlyFiles) {
        readOnlyPaths << folder.path(name);
    }
    const store::ScopedWriteAccessCheck readOnly(
        [&](const QString& path) { return !readOnlyPaths.contains(path); });
    const store::ReadOnlyNoticeHook notices(app::readOnlyNoticeBox(folder.services));
    app::ApplicationWindows windows = app::createApplicationWindows(folder.path(), folder.services,
                                                                    app::programStartupSequence());
    app::Tmainfrm& window = *windows.mainfrm;
    browser::IssueBrowser& browser = window.issueBrowser();

    QVERIFY(browser.mainTable().Active());
    QCOMPARE(noticesOf(folder.services),
             QStringList{store::readOnlyNoticeText(folder.path("Quorvel.ini"))});
    // The counter this start wrote is what this run reads back.
    QCOMPARE(window.settingsFile().readInteger(k::kDatabase, k::kNeedBackup, -1), startsBefore + 1);

    window.lb_projects->item(0)->setSelected(true);
    bool editorSeen = false;
    QTimer::singleShot(0, this, [&] {
        auto* editor = qobject_cast<editors::Tmainissuefrm*>(QApplication::activeModalWidget());
        if (editor == nullptr) {
            return;
        }
        editorSeen = true;
        editor->ed_subject->setText("Added with read-only lists");
        editor->cb_status->setEditText("Open");
        editor->cb_priority->setEditText("Urgent");
        editor->btn_ok->click();
        if (editor->isVisible()) {
            editor->reject();
        }
    });
    window.main_btn_add->click();
    QVERIFY(editorSeen);
    QCOMPARE(browser.mainTable().RecordCount(), 6u);
    std::string record;
    QVERIFY(browser.mainTable().ReadRecordBytes(6, record));
    QCOMPARE(browser.mainTable().FieldTextOf(record, mt::SUBJECT),
             std::string("Added with read-only lists"));

    QVERIFY(window.close());

    QCOMPARE(folder.services.callsNamed("showError"), QList<widgets::DesktopCall>());
    QCOMPARE(noticesOf(folder.services),
             QStringList({store::readOnlyNoticeText(folder.path("Quorvel.ini")),
                          store::readOnlyNoticeText(folder.path("priority.dat")),
                          store::readOnlyNoticeText(folder.path("maingrd.dat")),
                          store::readOnlyNoticeText(folder.path("subgrd.dat"))}));
    QVERIFY(bytesOf(folder, kReadOnlyFiles) == before);
}

QTEST_MAIN(ReadOnlyFilesTest)
#include "read_only_files_qtest.moc"
