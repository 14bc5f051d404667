#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "links/column_layout_file.h"
#include "links/grid_setup.h"
#include "tests/session/session_fixture.h"
#include "tests/support/unreadable_small_files.h"
#include "translation/tlangcore.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

using quorvel::session_testing::ProgramFolder;
namespace test = quorvel::test;

namespace {

int shownColumns(const QTableView& grid) {
    int shown = 0;
    for (int logical = 0; logical < grid.model()->columnCount(); ++logical) {
        shown += grid.horizontalHeader()->isSectionHidden(logical) ? 0 : 1;
    }
    return shown;
}

}  // namespace

// A layout file that is not read at all (a FIFO, a link to a device, a file
// far too large) is told in the status bar like a broken one, and is still
// there, as it was, after Close.
class RefusedLayoutFileTest : public QObject {
    Q_OBJECT
  private slots:
    void isToldAndKeptAtClose_data();
    void isToldAndKeptAtClose();

  private:
    const quorvel::translation::TLangCore langCore_;
};

void RefusedLayoutFileTest::isToldAndKeptAtClose_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("mainGrid");
    int kind = 0;
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        QTest::addRow("maingrd.dat: %s", unreadable.name) << kind << "maingrd.dat" << true;
        QTest::addRow("subgrd.dat: %s", unreadable.name) << kind << "subgrd.dat" << false;
        ++kind;
    }
}

void RefusedLayoutFileTest::isToldAndKeptAtClose() {
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(bool, mainGrid);
    const test::UnreadableSmallFile& unreadable = test::kUnreadableSmallFiles[kind];
    ProgramFolder folder;
    folder.createDatabase();
    const std::string name = QFile::encodeName(folder.path(file)).toStdString();
    QVERIFY(unreadable.make(name));
    const std::string before = test::whatIsAt(name);
    // The other grid's layout, in the fewest keys a file may hold.
    const QString other = mainGrid ? "subgrd.dat" : "maingrd.dat";
    const QByteArray shortLayout = "[Layout]\nFormat=1\nColumns=1\n[Column1]\nField=SUBJECT\n";
    folder.write(other, shortLayout);

    auto window = folder.start();
    QVERIFY(window->issueBrowser().mainTable().Active());
    const QString reason = QString::fromStdString(
        name + (unreadable.oversized ? " is larger than 1 MB" : unreadable.failure));
    QTRY_COMPARE(window->gridSetup().statusMessage(),
                 quorvel::links::passedOverMessage({file + ": " + reason}));
    QTableView* grid = mainGrid ? window->maingrid : window->subgrid;
    QCOMPARE(shownColumns(*grid), grid->model()->columnCount());
    QVERIFY(folder.services.callsNamed("showError").isEmpty());

    QVERIFY(window->close());
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    QCOMPARE(test::whatIsAt(name), before);
    // The other grid's layout, loaded, is saved as always: written out whole.
    const QByteArray saved = folder.readBytes(other);
    QVERIFY(saved != shortLayout);
    const quorvel::links::ColumnLayout layout = quorvel::links::readLayoutFile(folder.path(other));
    QCOMPARE(layout.size(), 1);
    QCOMPARE(layout.first().field, QString("SUBJECT"));
}

QTEST_MAIN(RefusedLayoutFileTest)
#include "refused_layout_file_qtest.moc"
