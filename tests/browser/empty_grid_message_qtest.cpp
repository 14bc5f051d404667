// The main grid says what to do while it shows no issue: no database open,
// no issue of the product chosen (or none at all), or none that passes a
// column filter or the quick search. The sentence is painted in the grid,
// wrapped and centred, in the placeholder text colour, and is the grid's
// accessible description; a grid that shows issues says nothing.

#include "browser/find_bar.h"
#include "browser/issue_search.h"
#include "browser_harness.h"
#include "issue_tables_fixture.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
namespace mt = store::main_table;

namespace {

const QString kNoDatabase =
    "No database is open. Use Open Database to choose one, or to create a new one.";
const QString kNoIssues = "No issues here. Use Add to create one.";
const QString kNoMatch = "No issue matches.";

// A colour no other part of the grid paints in.
const QColor kPlaceholder(255, 0, 255);

using Steps = std::function<void(BrowserHarness&, const QString& folder)>;

void open(BrowserHarness& h, const QString& folder) {
    h.services.queueOpenFileName(folder + "Maindb.dbf");
    h.browser->openDatabase();
}

void filterOn(BrowserHarness& h, const QString& column, const QString& value) {
    h.w.fieldlist->setCurrentText(column);
    h.browser->columnChoice();
    h.w.filtervalue->setEditText(value);
    h.browser->filter();
}

// The smallest rectangle round the pixels painted in the placeholder colour.
QRect placeholderPixels(QWidget& viewport) {
    const QImage image = viewport.grab().toImage();
    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == kPlaceholder) {
                painted |= QRect(x, y, 1, 1);
            }
        }
    }
    return painted;
}

}  // namespace

Q_DECLARE_METATYPE(Steps)

class EmptyGridMessageTest : public QObject {
    Q_OBJECT

  private slots:
    void theSentenceFollowsWhatTheGridShows_data();
    void theSentenceFollowsWhatTheGridShows();
};

void EmptyGridMessageTest::theSentenceFollowsWhatTheGridShows_data() {
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("no database") << Steps([](BrowserHarness&, const QString&) {}) << kNoDatabase;
    QTest::newRow("a database without issues")
        << Steps([](BrowserHarness& h, const QString& folder) {
               writeMainTable(folder + "empty/Maindb.dbf", {});
               open(h, folder + "empty/");
           })
        << kNoIssues;
    QTest::newRow("issues shown") << Steps(open) << QString();
    QTest::newRow("a product chosen") << Steps([](BrowserHarness& h, const QString& folder) {
        open(h, folder);
        h.selectProduct("Editor");
    }) << QString();
    QTest::newRow("a product whose last issue was deleted")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               h.selectProduct("Viewer");
               h.browser->mainTable().First();
               h.browser->mainTable().Delete();
           })
        << kNoIssues;
    QTest::newRow("a column filter within a product, no match")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               h.selectProduct("Editor");
               filterOn(h, "STATUS", "Nothing");
           })
        << kNoMatch;
    QTest::newRow("a column filter alone, no match")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               filterOn(h, "STATUS", "Nothing");
           })
        << kNoMatch;
    QTest::newRow("a column filter that matches")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               h.selectProduct("Editor");
               filterOn(h, "STATUS", "Open");
           })
        << QString();
    QTest::newRow("Disable Filter after no match")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               filterOn(h, "STATUS", "Nothing");
               h.browser->disableFilter();
           })
        << QString();
    QTest::newRow("a search that finds nothing")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               h.selectProduct("Editor");
               h.browser->search()->open();
               h.browser->search()->search("nowhere");
           })
        << kNoMatch;
    QTest::newRow("a search that finds an issue")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               h.browser->search()->open();
               h.browser->search()->search("m3");
           })
        << QString();
    QTest::newRow("a search closed after finding nothing")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               h.browser->search()->open();
               h.browser->search()->search("nowhere");
               h.browser->search()->close();
           })
        << QString();
    QTest::newRow("a database without issues after one with issues")
        << Steps([](BrowserHarness& h, const QString& folder) {
               open(h, folder);
               writeMainTable(folder + "empty/Maindb.dbf", {});
               open(h, folder + "empty/");
           })
        << kNoIssues;
}

void EmptyGridMessageTest::theSentenceFollowsWhatTheGridShows() {
    QFETCH(Steps, steps);
    QFETCH(QString, sentence);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.path() + "/";
    writeMainTable(folder + "Maindb.dbf",
                   {mainIssue("m1", "Editor", "Open"), mainIssue("m2", "Viewer", "Open"),
                    mainIssue("m3", "Editor", "Closed")});
    BrowserHarness h(folder);
    auto* bar = new FindBar(&h.window);
    h.window.layout()->addWidget(bar);
    h.browser->setFindBar(*bar);
    QPalette palette = h.w.maingrid->palette();
    palette.setColor(QPalette::PlaceholderText, kPlaceholder);
    h.w.maingrid->setPalette(palette);
    QFont font = h.w.maingrid->font();
    font.setPixelSize(24);
    h.w.maingrid->setFont(font);
    // Narrow, so that every sentence takes more than one line, and high
    // enough for all of them.
    h.w.maingrid->setFixedSize(200, 300);
    h.window.resize(220, 1000);
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));

    steps(h, folder);

    QVERIFY(h.services.callsNamed("showError").isEmpty());
    QCOMPARE(h.w.maingrid->accessibleDescription(), sentence);
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(h.w.maingrid);
    QVERIFY(readable != nullptr);
    QCOMPARE(readable->text(QAccessible::Description), sentence);

    QWidget& viewport = *h.w.maingrid->viewport();
    const QRect painted = placeholderPixels(viewport);
    if (sentence.isEmpty()) {
        QVERIFY2(painted.isEmpty(), "nothing is painted over the issues");
        return;
    }
    QVERIFY2(!painted.isEmpty(), "the sentence is painted");
    const QFontMetrics metrics(font);
    QVERIFY2(painted.height() > metrics.height(), "the sentence is wrapped");
    QVERIFY(viewport.rect().contains(painted));
    const QPoint offCentre = painted.center() - viewport.rect().center();
    QVERIFY2(std::abs(offCentre.x()) <= metrics.averageCharWidth() &&
                 std::abs(offCentre.y()) <= metrics.height(),
             qPrintable(QString("%1, %2 off the centre").arg(offCentre.x()).arg(offCentre.y())));
}

QTEST_MAIN(EmptyGridMessageTest)
#include "empty_grid_message_qtest.moc"
