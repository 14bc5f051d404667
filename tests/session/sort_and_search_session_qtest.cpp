// What the session keeps of the grids' sort and of the quick search: each
// grid's sort field and order go to [SavedSession] at Close and come back at
// the next start (a field the table lacks is passed over); the search and its
// "All products" are never saved, and the filter the user set is.

#include "app/tmainfrm.h"
#include "browser/find_bar.h"
#include "browser/grid_sort.h"
#include "browser/issue_browser.h"
#include "browser/issue_search.h"
#include "browser/issue_table_model.h"
#include "store/issue_schema.h"
#include "store/settings_keys.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <optional>

using quorvel::app::Tmainfrm;
using quorvel::browser::SortDirection;
using quorvel::session_testing::ProgramFolder;
namespace k = quorvel::store::keys;
namespace mt = quorvel::store::main_table;
namespace st = quorvel::store::sub_table;

Q_DECLARE_METATYPE(std::optional<SortDirection>)

namespace {

QStringList mainIds(Tmainfrm& window) {
    QStringList ids;
    const QAbstractItemModel& model = window.issueBrowser().mainModel();
    for (int row = 0; row < model.rowCount(); ++row) {
        ids << model.index(row, mt::ISSUEID).data().toString();
    }
    return ids;
}

void show(Tmainfrm& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

}  // namespace

class SortAndSearchSessionTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void eachGridsSortComesBack_data() {
        QTest::addColumn<int>("mainField");
        QTest::addColumn<std::optional<SortDirection>>("mainOrder");
        QTest::addColumn<int>("subField");
        QTest::addColumn<std::optional<SortDirection>>("subOrder");
        QTest::addColumn<QStringList>("saved");  // the four keys' values
        QTest::addColumn<QStringList>("mainRows");

        const std::optional<SortDirection> none;
        QTest::newRow("both sorted") << int(mt::STATUS) << std::optional(SortDirection::Descending)
                                     << int(st::SUBID) << std::optional(SortDirection::Ascending)
                                     << QStringList{"STATUS", "Descending", "SUBID", "Ascending"}
                                     << QStringList{"m1", "m3", "m4", "m5", "m2"};
        QTest::newRow("the main grid ascending")
            << int(mt::STATUS) << std::optional(SortDirection::Ascending) << -1 << none
            << QStringList{"STATUS", "Ascending", "", ""}
            << QStringList{"m2", "m1", "m3", "m4", "m5"};
        QTest::newRow("table order") << -1 << none << -1 << none << QStringList{"", "", "", ""}
                                     << QStringList{"m1", "m2", "m3", "m4", "m5"};
    }

    void eachGridsSortComesBack() {
        QFETCH(int, mainField);
        QFETCH(std::optional<SortDirection>, mainOrder);
        QFETCH(int, subField);
        QFETCH(std::optional<SortDirection>, subOrder);
        QFETCH(QStringList, saved);
        QFETCH(QStringList, mainRows);
        ProgramFolder folder;
        folder.createDatabase();
        {
            auto window = folder.start();
            show(*window);
            window->issueBrowser().mainSort().sortBy(mainField, mainOrder);
            window->issueBrowser().subSort().sortBy(subField, subOrder);
            QVERIFY(window->close());
        }
        QCOMPARE((QStringList{folder.read(k::kSavedSession, k::kMainSortField),
                              folder.read(k::kSavedSession, k::kMainSortOrder),
                              folder.read(k::kSavedSession, k::kSubSortField),
                              folder.read(k::kSavedSession, k::kSubSortOrder)}),
                 saved);

        auto window = folder.start();
        show(*window);
        quorvel::browser::IssueBrowser& browser = window->issueBrowser();
        QVERIFY(folder.services.callsNamed("showError").isEmpty());
        QCOMPARE(browser.mainModel().sortField(), mainOrder ? mainField : -1);
        QCOMPARE(browser.mainModel().sortDirection(), mainOrder);
        QCOMPARE(browser.subModel().sortField(), subOrder ? subField : -1);
        QCOMPARE(browser.subModel().sortDirection(), subOrder);
        QCOMPARE(mainIds(*window), mainRows);
        QCOMPARE(window->maingrid->horizontalHeader()->sortIndicatorSection(),
                 mainOrder ? mainField : -1);
    }

    void aSavedSortThatCannotBeIsPassedOver_data() {
        QTest::addColumn<QByteArray>("session");
        QTest::newRow("a field the table lacks")
            << QByteArray("MainSortField=NOSUCH\nMainSortOrder=Ascending\n");
        QTest::newRow("an order that is none")
            << QByteArray("MainSortField=STATUS\nMainSortOrder=Sideways\n");
        QTest::newRow("a field without an order") << QByteArray("MainSortField=STATUS\n");
    }

    void aSavedSortThatCannotBeIsPassedOver() {
        QFETCH(QByteArray, session);
        ProgramFolder folder;
        folder.createDatabase();
        folder.write("Quorvel.ini", "[Database]\nDBOpen=1\nLastUsed=Maindb.dbf\n[SavedSession]\n" +
                                        session + "SubSortField=SUBID\nSubSortOrder=Descending\n");
        auto window = folder.start();
        show(*window);
        QVERIFY(folder.services.callsNamed("showError").isEmpty());
        QCOMPARE(window->issueBrowser().mainModel().sortField(), -1);
        QCOMPARE(mainIds(*window), (QStringList{"m1", "m2", "m3", "m4", "m5"}));
        // The other grid's sort comes back all the same.
        QCOMPARE(window->issueBrowser().subModel().sortField(), int(st::SUBID));
    }

    void theSearchIsNeverSaved() {
        ProgramFolder folder;
        folder.createDatabase();
        {
            auto window = folder.start();
            show(*window);
            QApplication::setActiveWindow(window.get());
            window->lb_projects->setCurrentRow(0);  // Editor
            QCOMPARE(mainIds(*window), (QStringList{"m1", "m2", "m4"}));
            QTest::keyClick(window->maingrid, Qt::Key_F, Qt::ControlModifier);
            QVERIFY(window->findbar->isVisible());
            window->findbar->allProductsBox()->setChecked(true);
            QTest::keyClicks(window->findbar->searchBox(), "zzsearched");
            window->findbar->flushTyping();
            QVERIFY(mainIds(*window).isEmpty());
            QVERIFY(window->close());
        }
        QCOMPARE(folder.read(k::kSavedSession, k::kFilterString),
                 QStringLiteral("PRODUCT='Editor'"));
        QCOMPARE(folder.read(k::kSavedSession, k::kFilteredState), QStringLiteral("1"));
        QVERIFY(!folder.readBytes("Quorvel.ini").contains("zzsearched"));

        auto window = folder.start();
        show(*window);
        QVERIFY(!window->findbar->isVisible());
        QCOMPARE(mainIds(*window), (QStringList{"m1", "m2", "m4"}));
    }

    void theFindBarStandsOverTheMainGrid() {
        ProgramFolder folder;
        auto window = folder.start();
        show(*window);
        // Inside the main issues' group, right above the grid, hidden until
        // asked for.
        QCOMPARE(window->findbar->parentWidget(), window->maingroup);
        QVERIFY(!window->findbar->isVisible());
        QApplication::setActiveWindow(window.get());
        window->lb_projects->setFocus();
        QTest::keyClick(window->lb_projects, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(window->findbar->isVisible());
        const QRect bar = window->findbar->geometry();
        const QRect grid = window->maingrid->geometry();
        QVERIFY(bar.bottom() < grid.top());
        QVERIFY(grid.top() - bar.bottom() < 20);
        QCOMPARE(window->findbar->searchBox()->accessibleName(), QStringLiteral("Search issues"));
        QTRY_VERIFY(window->findbar->searchBox()->hasFocus());
    }
};

QTEST_MAIN(SortAndSearchSessionTest)
#include "sort_and_search_session_qtest.moc"
