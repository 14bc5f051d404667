// The quick search over the main grid: its words narrow what the grid shows
// (the product, the column filter) to the issues they occur in, a sub-issue's
// subject and details included; "All products" widens it over the product;
// closing gives back the grid, its filter and its current issue; nothing of
// it reaches the settings.

#include "browser/find_bar.h"
#include "browser/issue_search.h"
#include "browser_harness.h"
#include "issue_tables_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

Record issue(const std::string& id, const std::string& product, const std::string& status,
             const std::string& subject, const std::string& details = "") {
    return {{mt::ISSUEID, id},
            {mt::PRODUCT, product},
            {mt::STATUS, status},
            {mt::SUBJECT, subject},
            {mt::DETAILS, details}};
}

Record sub(const std::string& owner, const std::string& id, const std::string& subject,
           const std::string& details = "") {
    return {{st::ISSUEID, owner},
            {st::SUBID, id},
            {st::SUBJECT, subject},
            {st::DETAILS, details},
            {st::STATUS, "Open"}};
}

// CP1252 bytes of UTF-8 text.
std::string cp1252(const char* utf8) {
    return QString::fromUtf8(utf8).toLatin1().toStdString();
}

enum class Closing { Escape, Button };

}  // namespace

Q_DECLARE_METATYPE(Closing)

class QuickSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString folder_;
    std::unique_ptr<BrowserHarness> h_;
    FindBar* bar_ = nullptr;

    IssueSearch& search() { return *h_->browser->search(); }
    QStringList mainIds() const { return BrowserHarness::column(h_->w.maingrid, mt::ISSUEID); }
    QStringList subIds() const { return BrowserHarness::column(h_->w.subgrid, st::SUBID); }
    QString currentId() const {
        return h_->browser->mainTable().Active()
                   ? QString::fromStdString(h_->browser->mainTable().GetEditText(mt::ISSUEID))
                   : QString();
    }

    // Types into the bar's box as the user does and lets the pause end.
    void type(const QString& words) {
        QLineEdit* box = bar_->searchBox();
        box->selectAll();
        if (words.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else {
            QTest::keyClicks(box, words);
        }
        bar_->flushTyping();
    }

    void chooseColumnFilter(const QString& column, const QString& value) {
        h_->w.fieldlist->setCurrentText(column);
        h_->browser->columnChoice();
        h_->w.filtervalue->setEditText(value);
        h_->browser->filter();
    }

    void setUp(const QString& product, const QString& statusFilter) {
        if (!product.isEmpty()) {
            h_->selectProduct(product);
        }
        if (!statusFilter.isEmpty()) {
            chooseColumnFilter("STATUS", statusFilter);
        }
    }

  private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        folder_ = root_->path() + "/prog/";
        writeMainTable(folder_ + "Maindb.dbf",
                       {issue("m1", "Editor", "Open", cp1252("Crème brûlée recipe")),
                        issue("m2", "Editor", "Open", "Login fails"),
                        issue("m3", "Viewer", "Open", "Crash in the viewer"),
                        issue("m4", "Editor", "Open", "Printing crash", "Colour is wrong"),
                        issue("m5", "Editor", "Closed", "Another CRASH"),
                        issue("m6", "Viewer", "Closed", "Slow start")});
        writeSubTable(folder_ + "Subdb.dbf", {sub("m2", "s1", "Crash on save", "Disk full"),
                                              sub("m6", "s2", "Start", cp1252("crème of the crop")),
                                              sub("m9", "s3", "Login of nobody")});
        h_ = std::make_unique<BrowserHarness>(folder_);
        bar_ = new FindBar(&h_->window);
        h_->window.layout()->addWidget(bar_);
        h_->browser->setFindBar(*bar_);
        h_->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h_->window));
        h_->services.queueOpenFileName(folder_ + "Maindb.dbf");
        h_->browser->openDatabase();
    }

    void cleanup() {
        h_.reset();
        root_.reset();
    }

    void wordsNarrowWhatTheGridShows_data() {
        QTest::addColumn<QString>("product");  // empty: none chosen
        QTest::addColumn<QString>("status");   // the column filter's value; empty: none
        QTest::addColumn<bool>("allProducts");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("shown");

        const QStringList editor{"m1", "m2", "m4", "m5"};
        QTest::newRow("no words") << "Editor"
                                  << "" << false << "" << editor;
        QTest::newRow("a word") << "Editor"
                                << "" << false << "crash" << QStringList{"m2", "m4", "m5"};
        QTest::newRow("letter case") << "Editor"
                                     << "" << false << "cRaSh" << QStringList{"m2", "m4", "m5"};
        QTest::newRow("accents") << "Editor"
                                 << "" << false << "creme BRULEE" << QStringList{"m1"};
        QTest::newRow("accents typed")
            << "Editor"
            << "" << false << QString::fromUtf8("CRÈME") << QStringList{"m1"};
        QTest::newRow("words in two fields") << "Editor"
                                             << "" << false << "crash colour" << QStringList{"m4"};
        QTest::newRow("only in a sub-issue") << "Editor"
                                             << "" << false << "disk" << QStringList{"m2"};
        QTest::newRow("one word in the issue, one in its sub-issue")
            << "Editor"
            << "" << false << "login save" << QStringList{"m2"};
        QTest::newRow("a sub-issue of another issue's") << "Editor"
                                                        << "" << false << "nobody" << QStringList{};
        QTest::newRow("a word of no issue") << "Editor"
                                            << "" << false << "printer" << QStringList{};
        QTest::newRow("no product chosen")
            << ""
            << "" << false << "crash" << QStringList{"m2", "m3", "m4", "m5"};
        QTest::newRow("all products")
            << "Editor"
            << "" << true << "crash" << QStringList{"m2", "m3", "m4", "m5"};
        QTest::newRow("all products, a sub-issue")
            << "Editor"
            << "" << true << "creme" << QStringList{"m1", "m6"};
        QTest::newRow("column filter") << "Editor"
                                       << "Open" << false << "crash" << QStringList{"m2", "m4"};
        QTest::newRow("column filter, all products")
            << "Editor"
            << "Open" << true << "crash" << QStringList{"m2", "m3", "m4"};
    }

    void wordsNarrowWhatTheGridShows() {
        QFETCH(QString, product);
        QFETCH(QString, status);
        QFETCH(bool, allProducts);
        QFETCH(QString, words);
        QFETCH(QStringList, shown);
        setUp(product, status);
        const int unsearched = h_->browser->mainModel().rowCount();
        search().open();
        bar_->allProductsBox()->setChecked(allProducts);
        type(words);
        QCOMPARE(mainIds(), shown);
        const int of = allProducts ? h_->browser->mainModel().visibleRecordCount() : unsearched;
        QCOMPARE(bar_->countLabel()->text(),
                 QStringLiteral("%1 of %2 issues").arg(shown.size()).arg(of));
        // The grid's current issue is one it shows (the one before when found,
        // else the first found), and none when nothing is found.
        QVERIFY(shown.isEmpty() || shown.contains(currentId()));
        QCOMPARE(h_->browser->mainSide().hasCurrentRecord(), !shown.isEmpty());
    }

    void typingWaitsForThePause() {
        h_->selectProduct("Editor");
        search().open();
        QTest::keyClicks(bar_->searchBox(), "crash");
        QCOMPARE(mainIds().size(), 4);
        QVERIFY(bar_->typingPending());
        QTRY_COMPARE(mainIds(), (QStringList{"m2", "m4", "m5"}));
    }

    void closingGivesBackTheGrid_data() {
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<bool>("allProducts");
        QTest::newRow("Esc") << Closing::Escape << false;
        QTest::newRow("Close search") << Closing::Button << false;
        QTest::newRow("Esc, all products") << Closing::Escape << true;
        QTest::newRow("Close search, all products") << Closing::Button << true;
    }

    void closingGivesBackTheGrid() {
        QFETCH(Closing, closing);
        QFETCH(bool, allProducts);
        setUp("Editor", "Open");
        const QStringList before = mainIds();
        h_->clickMainRow(before.indexOf("m4"));
        const std::string filter = h_->browser->mainTable().Filter();

        search().open();
        bar_->allProductsBox()->setChecked(allProducts);
        type("login");
        QCOMPARE(mainIds(), QStringList{"m2"});
        QCOMPARE(currentId(), QStringLiteral("m2"));
        if (closing == Closing::Escape) {
            QTest::keyClick(bar_->searchBox(), Qt::Key_Escape);
        } else {
            bar_->closeButton()->click();
        }

        QVERIFY(!bar_->isVisible());
        QVERIFY(!search().isOpen());
        QVERIFY(!bar_->allProducts());
        QCOMPARE(mainIds(), before);
        QCOMPARE(h_->browser->mainTable().Filter(), filter);
        QVERIFY(h_->browser->mainTable().Filtered());
        QCOMPARE(currentId(), QStringLiteral("m4"));
        QCOMPARE(h_->w.maingrid->currentIndex().row(), before.indexOf("m4"));
    }

    void closingKeepsTheCurrentIssueWhenTheOneBeforeIsGone() {
        h_->selectProduct("Editor");
        h_->clickMainRow(mainIds().indexOf("m4"));
        search().open();
        type("login");
        // The issue current before the search no longer shows once it closes.
        engine::TDbfNtxTable& maindb = h_->browser->mainTable();
        maindb.SetRecNo(4);
        const QString product = "Viewer";
        maindb.Edit();
        maindb.SetEditText(mt::PRODUCT, product.toStdString());
        maindb.Post();
        const QString current = currentId();
        search().close();
        QCOMPARE(mainIds(), (QStringList{"m1", "m2", "m5"}));
        QCOMPARE(currentId(), current);
    }

    void ctrlFOpensTheBarAndSelectsItsWords() {
        QApplication::setActiveWindow(&h_->window);
        QVERIFY(QTest::qWaitForWindowActive(&h_->window));
        h_->w.maingrid->setFocus();
        QVERIFY(!bar_->isVisible());
        QTest::keyClick(h_->w.maingrid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar_->isVisible());
        QTRY_VERIFY(bar_->searchBox()->hasFocus());
        QCOMPARE(bar_->searchBox()->accessibleName(), QStringLiteral("Search issues"));
        QTest::keyClicks(bar_->searchBox(), "crash");
        QCOMPARE(bar_->searchBox()->selectedText(), QString());
        QTest::keyClick(bar_->searchBox(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(bar_->searchBox()->selectedText(), QStringLiteral("crash"));
        // Reached again by the keyboard, the box selects its words too.
        h_->w.maingrid->setFocus();
        bar_->searchBox()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(bar_->searchBox()->selectedText(), QStringLiteral("crash"));
    }

    void aFilterSetWhileSearchingComposesWithIt() {
        h_->selectProduct("Editor");
        search().open();
        type("crash");
        QCOMPARE(mainIds(), (QStringList{"m2", "m4", "m5"}));
        chooseColumnFilter("STATUS", "Closed");
        QCOMPARE(mainIds(), QStringList{"m5"});
        h_->selectProduct("Viewer");
        QCOMPARE(mainIds(), QStringList{"m3"});
        h_->browser->disableFilter();
        QCOMPARE(mainIds(), (QStringList{"m2", "m3", "m4", "m5"}));
    }

    void allProductsSetsTheUsersFilterAside() {
        setUp("Editor", "Open");
        const std::string userFilter = h_->browser->mainTable().Filter();
        search().open();
        bar_->allProductsBox()->setChecked(true);
        QCOMPARE(h_->browser->mainTable().Filter(), std::string("STATUS='Open'"));
        QVERIFY(h_->browser->userMainFilterOn());
        QCOMPARE(h_->browser->userMainFilterText().toStdString(), userFilter);
        // A product chosen meanwhile is the user's filter again, unwidened.
        h_->selectProduct("Viewer");
        QVERIFY(!bar_->allProducts());
        QCOMPARE(h_->browser->mainTable().Filter(), std::string("PRODUCT='Viewer'"));
        QCOMPARE(h_->browser->userMainFilterText(), QStringLiteral("PRODUCT='Viewer'"));
    }

    void theSubGridFollowsTheIssueFound() {
        h_->selectProduct("Editor");
        h_->clickMainRow(0);
        search().open();
        type("disk");
        QCOMPARE(currentId(), QStringLiteral("m2"));
        h_->browser->settleMainRecord();
        QCOMPARE(subIds(), QStringList{"s1"});
    }

    void writtenIssuesAreSearchedAgain() {
        h_->selectProduct("Editor");
        search().open();
        type("crash");
        engine::TDbfNtxTable& maindb = h_->browser->mainTable();
        maindb.Append();
        maindb.SetEditText(mt::ISSUEID, "m7");
        maindb.SetEditText(mt::PRODUCT, "Editor");
        maindb.SetEditText(mt::SUBJECT, "Crash again");
        maindb.Post();
        maindb.Append();
        maindb.SetEditText(mt::ISSUEID, "m8");
        maindb.SetEditText(mt::PRODUCT, "Editor");
        maindb.SetEditText(mt::SUBJECT, "Fine");
        maindb.Post();
        QCOMPARE(mainIds(), (QStringList{"m2", "m4", "m5", "m7"}));
        maindb.SetRecNo(4);
        maindb.Edit();
        maindb.SetEditText(mt::SUBJECT, "Printing works");
        maindb.SetEditText(mt::DETAILS, "");
        maindb.Post();
        QCOMPARE(mainIds(), (QStringList{"m2", "m5", "m7"}));
        // A sub-issue's words count once it is written.
        engine::TDbfNtxTable& subdb = h_->browser->subTable();
        subdb.Append();
        subdb.SetEditText(st::ISSUEID, "m1");
        subdb.SetEditText(st::SUBJECT, "crash on open");
        subdb.Post();
        QTRY_COMPARE(mainIds(), (QStringList{"m1", "m2", "m5", "m7"}));
    }

    void nothingOfTheSearchReachesTheSettings() {
        setUp("Editor", "Open");
        const QString ini = folder_ + "Quorvel.ini";
        const auto bytes = [&] {
            QFile file(ini);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
        };
        const QByteArray before = bytes();
        search().open();
        bar_->allProductsBox()->setChecked(true);
        type("crash");
        bar_->allProductsBox()->setChecked(false);
        type("login");
        search().close();
        QCOMPARE(bytes(), before);
    }

    void closingTheDatabaseEndsTheSearch() {
        h_->selectProduct("Editor");
        search().open();
        bar_->allProductsBox()->setChecked(true);
        type("crash");
        h_->services.queueOpenFileName(folder_ + "Maindb.dbf");
        h_->browser->openDatabase();
        QVERIFY(!search().isOpen());
        QVERIFY(!bar_->isVisible());
        QVERIFY(!bar_->allProducts());
        QCOMPARE(mainIds().size(), 6);
        QVERIFY(!h_->browser->userMainFilterOn());
    }
};

QTEST_MAIN(QuickSearchTest)
#include "quick_search_qtest.moc"
