#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <memory>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::MainIssue;
using quorvel::session_testing::ProgramFolder;

namespace {

constexpr int kIssues = 200;
constexpr int kFirstBeta = 180;
// Filling the product list walks the table to its end, where the cursor
// stays: after an opening the last issue is current, far down the grid.

// Product "Alpha" for the first issues, "Beta" for the last twenty; all open.
void createLongDatabase(const ProgramFolder& folder, int count = kIssues) {
    std::vector<MainIssue> issues;
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        const std::string id = "m" + std::to_string(i + 1);
        issues.push_back({id, i < count - (kIssues - kFirstBeta) ? "Alpha" : "Beta", "Open"});
        ids.push_back(id);
    }
    quorvel::session_testing::createMainTable(folder.path("Maindb.dbf"), issues);
    quorvel::session_testing::createSubTable(folder.path("Subdb.dbf"), ids);
}

// Why the grid does not show the record whole as its current row, under a
// whole top row; empty when it does.
QString currentRowShownWhole(const QTableView& grid, int record) {
    const QModelIndex current = grid.currentIndex();
    const int shownRecord =
        current.data(quorvel::browser::IssueTableModel::RecordNumberRole).toInt();
    if (!current.isValid() || shownRecord != record) {
        return QStringLiteral("current record %1, not %2").arg(shownRecord).arg(record);
    }
    const QRect viewport = grid.viewport()->rect();
    const QRect shown = grid.visualRect(current);
    if (!viewport.contains(shown)) {
        return QStringLiteral("row at %1..%2 outside 0..%3")
            .arg(shown.top())
            .arg(shown.bottom())
            .arg(viewport.bottom());
    }
    const int top = grid.rowAt(0);
    if (grid.rowViewportPosition(top) != 0) {
        return QStringLiteral("top row %1 cut at %2").arg(top).arg(grid.rowViewportPosition(top));
    }
    return {};
}

}  // namespace

// The main grid opens on whole rows, on its current record: after start-up and
// after Disable Filter it is scrolled to that record, which stands whole on
// screen under a top row that is whole too.
class CurrentRowInViewTest : public QObject {
    Q_OBJECT
  private slots:
    void startUpShowsTheCurrentRecord_data();
    void startUpShowsTheCurrentRecord();
    void disableFilterShowsTheCurrentRecord();

  private:
    const quorvel::translation::TLangCore langCore_;
};

void CurrentRowInViewTest::startUpShowsTheCurrentRecord_data() {
    QTest::addColumn<int>("issues");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("record");  // the current record after start-up
    QTest::newRow("first start") << kIssues << QByteArray() << kIssues;
    // The session narrows to a product, whose last issue becomes current,
    // then the saved filter lets every issue through again.
    const QByteArray session =
        "[SavedSession]\nFilteredColumn=0\nFilteredColumnS=VERSION\n"
        "FilteredState=1\nFilterString=STATUS='Open'\n";
    QTest::newRow("restored filter, last product") << kIssues << session + "ProductID=1\n"
                                                   << kIssues;
    QTest::newRow("restored filter, first product") << kIssues << session + "ProductID=0\n"
                                                    << kFirstBeta;
    // More rows than the grid is given at once.
    QTest::newRow("first start, 3000 issues") << 3000 << QByteArray() << 3000;
    QTest::newRow("restored filter, 3000 issues") << 3000 << session + "ProductID=0\n"
                                                  << 3000 - (kIssues - kFirstBeta);
}

void CurrentRowInViewTest::startUpShowsTheCurrentRecord() {
    QFETCH(int, issues);
    QFETCH(QByteArray, settings);
    QFETCH(int, record);
    ProgramFolder folder;
    createLongDatabase(folder, issues);
    if (!settings.isEmpty()) {
        folder.write("Quorvel.ini", settings);
    }
    auto window = folder.start();
    QCOMPARE(window->issueBrowser().mainTable().RecNo(), record);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    QCOMPARE(window->issueBrowser().mainModel().rowCount(), issues);
    const QString fault = currentRowShownWhole(*window->maingrid, record);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void CurrentRowInViewTest::disableFilterShowsTheCurrentRecord() {
    ProgramFolder folder;
    createLongDatabase(folder);
    auto window = folder.start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTableView& grid = *window->maingrid;
    // Back at the top, scrolled by half a row, as a smooth scroll leaves it.
    grid.scrollToTop();
    grid.verticalScrollBar()->setValue(3);

    QListWidgetItem* beta = window->lb_projects->findItems("Beta", Qt::MatchExactly).value(0);
    QVERIFY(beta != nullptr);
    window->lb_projects->setCurrentItem(beta);
    QCOMPARE(grid.model()->rowCount(), kIssues - kFirstBeta);
    QTest::mouseClick(window->PicButton1, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(window->issueBrowser().mainTable().RecNo(), kIssues);
    QCOMPARE(grid.model()->rowCount(), kIssues);
    const QString fault = currentRowShownWhole(grid, kIssues);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(CurrentRowInViewTest)
#include "current_row_in_view_qtest.moc"
