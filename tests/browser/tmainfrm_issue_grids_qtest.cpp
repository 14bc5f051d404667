// The issue grids of the main window as the program shows them, through their
// row windows: a language file titles their columns, and screen readers are
// told of every row of the table, not of the window.

#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/row_window_model.h"
#include "issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"

#include <QAccessible>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>

using namespace quorvel;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

// More main issues than a grid's window of rows holds.
constexpr int kMainIssues = 1100;

std::vector<Record> numberedIssues() {
    std::vector<Record> records;
    for (int i = 1; i <= kMainIssues; ++i) {
        std::string id = "m";
        id += std::to_string(i);
        records.push_back(mainIssue(id, "Editor"));
    }
    return records;
}

QString title(const QTableView* grid, int column) {
    return grid->horizontalHeader()->model()->headerData(column, Qt::Horizontal).toString();
}

}  // namespace

class TmainfrmIssueGridsTest : public QObject {
    Q_OBJECT

  private:
    const translation::TLangCore core_{QString()};
    QTemporaryDir root_;
    QString folder_;
    std::unique_ptr<widgets::RecordingDesktopServices> services_;
    std::unique_ptr<Tmainfrm> window_;

  private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        folder_ = root_.path() + "/";
        writeMainTable(folder_ + "Maindb.dbf", numberedIssues());
        writeSubTable(folder_ + "Subdb.dbf", {subIssue("m1", "s1"), subIssue("m2", "s2")});
        writeFile(folder_ + "language/Titles.lng",
                  "[Tmainfrm]\n"
                  "maingrid.Columns.Items(4).Title.Caption='Betreff'\n"
                  "subgrid.Columns.Items(2).Title.Caption='Teilbetreff'\n");
    }

    void init() {
        services_ = std::make_unique<widgets::RecordingDesktopServices>();
        window_ = std::make_unique<Tmainfrm>(folder_, *services_);
        services_->queueOpenFileName(folder_ + "Maindb.dbf");
        window_->issueBrowser().openDatabase();
        QCOMPARE(window_->issueBrowser().mainModel().rowCount(), kMainIssues);
    }

    void cleanup() {
        window_.reset();
        services_.reset();
    }

    void aLanguageFileTitlesTheColumnsOfTheGridsShown() {
        static_assert(mt::SUBJECT == 4 && st::SUBJECT == 2, "the language file's columns");
        for (const QTableView* grid : {window_->maingrid, window_->subgrid}) {
            QVERIFY(qobject_cast<const browser::RowWindowModel*>(grid->model()) != nullptr);
        }
        QCOMPARE(title(window_->maingrid, mt::SUBJECT), QString("SUBJECT"));

        window_->lngmanager.SetLangsDir(folder_ + "language/");
        window_->lngmanager.SetCurrentLang("Titles");
        QCOMPARE(window_->lngmanager.CurrentLang(), QString("Titles"));

        QCOMPARE(title(window_->maingrid, mt::SUBJECT), QString("Betreff"));
        QCOMPARE(title(window_->maingrid, mt::DETAILS), QString("DETAILS"));
        QCOMPARE(title(window_->subgrid, st::SUBJECT), QString("Teilbetreff"));
        QCOMPARE(QAccessible::queryAccessibleInterface(window_->maingrid)
                     ->tableInterface()
                     ->columnDescription(mt::SUBJECT),
                 QString("Betreff"));
        QVERIFY(services_->callsNamed("showError").isEmpty());
    }

    void theGridsTellScreenReadersOfEveryRow() {
        QCOMPARE(window_->maingrid->model()->rowCount(), browser::RowWindowModel::kDefaultCapacity);
        QAccessibleTableInterface* main =
            QAccessible::queryAccessibleInterface(window_->maingrid)->tableInterface();
        QVERIFY(main != nullptr);
        QCOMPARE(main->rowCount(), kMainIssues);
        QCOMPARE(main->columnCount(), static_cast<int>(std::size(mt::kFields)));
        QCOMPARE(main->cellAt(kMainIssues - 1, mt::ISSUEID)->text(QAccessible::Name),
                 QString("m%1").arg(kMainIssues));
        QAccessibleTableInterface* sub =
            QAccessible::queryAccessibleInterface(window_->subgrid)->tableInterface();
        QVERIFY(sub != nullptr);
        QCOMPARE(sub->rowCount(), 2);
        QCOMPARE(sub->cellAt(1, st::SUBID)->text(QAccessible::Name), QString("s2"));
    }
};

QTEST_MAIN(TmainfrmIssueGridsTest)
#include "tmainfrm_issue_grids_qtest.moc"
