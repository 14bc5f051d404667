// Opening a database, browsing it and closing it again leaves both table files
// byte for byte as they were, also when their last record is torn.

#include "browser_harness.h"
#include "issue_tables_fixture.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

// Read without text conversion, so comparing two results compares the files byte for byte.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace

class UnchangedTablesTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs the test slot once for each row added here, with these columns as its input.
    void openAndCloseKeepEveryByte_data() {
        QTest::addColumn<QByteArray>("mainTail");  // bytes put in place of the marker
        QTest::addColumn<QByteArray>("subTail");
        // Both tails start like a record, with the blank that marks it as not deleted, but stop
        // after 21 and 9 bytes. The explicit lengths keep the trailing blanks in plain view.
        QTest::newRow("torn last records")
            << QByteArray(" m9            Editor", 21) << QByteArray(" m1      ", 9);
        QTest::newRow("no end-of-file markers") << QByteArray() << QByteArray();
        QTest::newRow("markers") << QByteArray("\x1A", 1) << QByteArray("\x1A", 1);
    }

    void openAndCloseKeepEveryByte() {
        QFETCH(QByteArray, mainTail);
        QFETCH(QByteArray, subTail);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.path() + "/";
        const QString mainPath = folder + "Maindb.dbf";
        const QString subPath = folder + "Subdb.dbf";
        writeMainTable(mainPath, {mainIssue("m1", "Editor"), mainIssue("m2", "Viewer")});
        writeSubTable(subPath, {subIssue("m1", "s1"), subIssue("m2", "s2")});
        for (const auto& [path, tail] : {std::pair{mainPath, mainTail}, {subPath, subTail}}) {
            QByteArray bytes = contentOf(path);
            // Makes sure that the byte cut off next is the marker and not the end of the last
            // record.
            QCOMPARE(bytes.back(), '\x1A');
            bytes.chop(1);
            writeFile(path, bytes + tail);
        }
        // Taken after the tails are in place, since this is the state that has to survive.
        const QByteArray mainBefore = contentOf(mainPath);
        const QByteArray subBefore = contentOf(subPath);

        {
            // The block destroys the browser before the files are compared, so a write on
            // destruction would be noticed as well.
            BrowserHarness h(folder);
            // Has to be queued before openDatabase() asks for a file. Only the main table is
            // named, yet the sub table beside it must open too.
            h.services.queueOpenFileName(mainPath);
            h.browser->openDatabase();
            QVERIFY(h.browser->mainTable().Active());
            QVERIFY(h.browser->subTable().Active());
            // The torn records are no records.
            QCOMPARE(BrowserHarness::column(h.w.maingrid, mt::ISSUEID), QStringList({"m1", "m2"}));
            QCOMPARE(BrowserHarness::column(h.w.subgrid, st::SUBID), QStringList({"s1", "s2"}));
            h.selectProduct("Editor");
            h.clickMainRow(0);
            h.browser->closeDatabase();
            QVERIFY(!h.browser->mainTable().Active());
        }
        QCOMPARE(contentOf(mainPath), mainBefore);
        QCOMPARE(contentOf(subPath), subBefore);
    }
};

QTEST_MAIN(UnchangedTablesTest)
#include "unchanged_tables_qtest.moc"
