// A main grid without rows: there is no issue to show, so the detail lines
// empty, the attachment buttons go off and the sub grid shows no issue's
// sub-issues, instead of keeping the previous issue's; when the grid goes
// empty under a shown issue at once for the main side, and for the sub grid at
// the latest with a click on the empty grid.

#include "browser_harness.h"
#include "issue_tables_fixture.h"

#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
namespace st = store::sub_table;

class EmptyGridClickTest : public QObject {
    Q_OBJECT

  private slots:
    void clearsTheSubSideAndTheAttachmentButtons_data();
    void clearsTheSubSideAndTheAttachmentButtons();
};

void EmptyGridClickTest::clearsTheSubSideAndTheAttachmentButtons_data() {
    QTest::addColumn<bool>("withoutRecords");
    QTest::newRow("filtered to nothing") << false;
    QTest::newRow("a table without records") << true;
}

void EmptyGridClickTest::clearsTheSubSideAndTheAttachmentButtons() {
    QFETCH(bool, withoutRecords);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.path() + "/";
    writeFile(folder + "attachments/plan.txt", "plan");
    writeMainTable(folder + "Maindb.dbf",
                   withoutRecords ? std::vector<Record>{}
                                  : std::vector<Record>{mainIssue("m1", "Editor", "Open", "",
                                                                  "attachments/plan.txt")});
    writeSubTable(folder + "Subdb.dbf",
                  {subIssue("m1", "s1", "http://example.org/s1"), subIssue("m2", "s2")});
    BrowserHarness h(folder);
    h.window.resize(600, 800);
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    h.services.queueOpenFileName(folder + "Maindb.dbf");
    h.browser->openDatabase();

    if (!withoutRecords) {
        h.clickMainRow(0);
        h.clickSubRow(0);
        QCOMPARE(h.lines(h.w.main_disp).size(), 2);
        QVERIFY(h.w.main_btn_attach->isEnabled());
        // The filter leaves no record: the main side shows the empty grid at
        // once; the sub grid waits for the moves to stop.
        h.browser->applyMainFilter("ISSUEID='none'");
        QCOMPARE(h.lines(h.w.main_disp), QStringList());
        QVERIFY(!h.w.main_btn_attach->isEnabled());
        QVERIFY(!h.w.main_btn_edit->isEnabled());
        QVERIFY(h.browser->narrowingPending());
    } else {
        // After Open Database the sub grid lists every sub-issue.
        QCOMPARE(h.browser->subModel().rowCount(), 2);
        h.clickSubRow(0);
        h.w.main_btn_attach->setEnabled(true);
        h.w.main_btn_link->setEnabled(true);
        QVERIFY(h.w.main_btn_attach->isEnabled() || h.w.main_btn_link->isEnabled());
    }
    QCOMPARE(h.browser->mainModel().rowCount(), 0);
    QVERIFY(h.w.sub_btn_edit->isEnabled());
    QVERIFY(h.w.sub_btn_link->isEnabled());
    QCOMPARE(h.lines(h.w.sub_disp).size(), 2);

    QTest::mouseClick(h.w.maingrid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));

    QVERIFY(h.services.callsNamed("showError").isEmpty());
    QVERIFY(!h.w.main_btn_attach->isEnabled());
    QVERIFY(!h.w.main_btn_link->isEnabled());
    QCOMPARE(h.browser->subTable().Filter(), std::string("ISSUEID=''"));
    QVERIFY(h.browser->subTable().Filtered());
    QCOMPARE(h.browser->subModel().rowCount(), 0);
    QCOMPARE(h.lines(h.w.sub_disp), QStringList());
    for (QAbstractButton* b : {h.w.sub_btn_edit, h.w.sub_btn_delete, h.w.sub_btn_attach,
                               h.w.sub_btn_link, h.w.subisbtn}) {
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }
    QCOMPARE(h.lines(h.w.main_disp), QStringList());
    QVERIFY(!h.browser->narrowingPending());
}

QTEST_MAIN(EmptyGridClickTest)
#include "empty_grid_click_qtest.moc"
