// What the user chooses in the product list and the filter panel, by keyboard,
// wheel or typing, is what the grid shows and what the session saves.

#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "store/issue_schema.h"
#include "store/settings_keys.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::ProgramFolder;
namespace k = quorvel::store::keys;
namespace mt = quorvel::store::main_table;

namespace {

// The products of the main issues the grid shows, top to bottom.
QStringList productsShown(Tmainfrm& window) {
    // One entry per row, duplicates included, so the size of the list is the number of issues on
    // show and one comparison checks both count and products.
    QStringList products;
    const QAbstractItemModel& model = window.issueBrowser().mainModel();
    for (int row = 0; row < model.rowCount(); ++row) {
        // The field number serves as the column number, which relies on the model keeping its
        // columns in the table's field order.
        products << model.index(row, mt::PRODUCT).data().toString();
    }
    return products;
}

// One turn of the wheel over `widget`: away from the user (up) or towards.
void turnWheel(QWidget* widget, bool up) {
    const QPointF at(5, 5);
    // Qt counts wheel turns in eighths of a degree, and 120 is one notch of a usual mouse. A
    // positive y value means the wheel turned away from the user.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so callers can check the result at once.
    QApplication::sendEvent(widget, &wheel);
}

// Focus, key presses and item rectangles need a window that is really on screen. A failing QVERIFY
// leaves this helper but not the calling test, which then goes on with the failure recorded.
void settleWindow(Tmainfrm& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

}  // namespace

class ChosenProductAndValueTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void productFollowsTheKeyboardAndTheWheel_data();
    void productFollowsTheKeyboardAndTheWheel();
    void focusingTheListChoosesNothing();
    void clickingTheSelectedProductChoosesItAgainAndCtrlKeepsIt();
    void aRestoredProductIsOnlySelected();
    void filteredValueIsTheChosenEntryOrNone_data();
    void filteredValueIsTheChosenEntryOrNone();
};

// Nothing is selected at first, so the current row is -1 and the first step down lands on row 0,
// Editor. Down, down, up therefore goes -1, 0, 1, 0. Of the five sample issues three belong to
// Editor and one to Viewer.
void ChosenProductAndValueTest::productFollowsTheKeyboardAndTheWheel_data() {
    QTest::addColumn<bool>("byWheel");
    QTest::addColumn<QList<bool>>("moves");  // true: up, false: down
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("issues");

    QTest::newRow("arrow down") << false << QList<bool>{false} << 0 << "Editor" << 3;
    QTest::newRow("arrow down twice") << false << QList<bool>{false, false} << 1 << "Viewer" << 1;
    QTest::newRow("arrow down twice, up once")
        << false << QList<bool>{false, false, true} << 0 << "Editor" << 3;
    QTest::newRow("wheel towards the user") << true << QList<bool>{false} << 0 << "Editor" << 3;
    QTest::newRow("wheel towards the user twice")
        << true << QList<bool>{false, false} << 1 << "Viewer" << 1;
    QTest::newRow("wheel back up") << true << QList<bool>{false, false, true} << 0 << "Editor" << 3;
}

void ChosenProductAndValueTest::productFollowsTheKeyboardAndTheWheel() {
    QFETCH(bool, byWheel);
    QFETCH(QList<bool>, moves);
    QFETCH(int, chosen);
    QFETCH(QString, product);
    QFETCH(int, issues);

    ProgramFolder folder;
    folder.createDatabase();
    {
        // The inner block ends the first run completely, window included, before the settings are
        // read and the program starts again on the same folder.
        auto window = folder.start();
        settleWindow(*window);
        // Before a choice the grid shows the issues of every product; the later check would prove
        // little if the list were already filtered.
        QCOMPARE(productsShown(*window).size(), 5);
        window->lb_projects->setFocus();
        for (bool up : moves) {
            if (byWheel) {
                // The wheel event goes to the viewport, the child widget of the list that receives
                // mouse and wheel input, whereas keys go to the list itself.
                turnWheel(window->lb_projects->viewport(), up);
            } else {
                QTest::keyClick(window->lb_projects, up ? Qt::Key_Up : Qt::Key_Down);
            }
        }
        QCOMPARE(window->lb_projects->currentRow(), chosen);
        // Builds a list of `issues` copies of the product, so an issue of another product or a
        // missing row fails the comparison.
        QCOMPARE(productsShown(*window), QStringList(issues, product));
        QCOMPARE(window->issueBrowser().mainFilterText(), "PRODUCT='" + product + "'");
        QVERIFY(window->close());
    }
    // The saved product is its row in the list written as text, "0" for Editor, while the filter
    // is saved separately as an expression.
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QString::number(chosen));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilterString), "PRODUCT='" + product + "'");

    // The next start selects the saved product and shows its issues.
    auto window = folder.start();
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    QCOMPARE(window->lb_projects->selectedItems().value(0)->text(), product);
    QCOMPARE(productsShown(*window), QStringList(issues, product));
}

void ChosenProductAndValueTest::focusingTheListChoosesNothing() {
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    settleWindow(*window);
    window->lb_projects->setFocus(Qt::TabFocusReason);
    // Focus may arrive a little later than the call, depending on the window system, so the check
    // is repeated until it holds or times out.
    QTRY_VERIFY(window->lb_projects->hasFocus());
    // A plain Qt item view makes its first item current when it takes focus without a current one.
    // Here the row has to stay -1, or the first arrow down would skip Editor and land on Viewer.
    QCOMPARE(window->lb_projects->currentRow(), -1);
    QVERIFY(window->lb_projects->selectedItems().isEmpty());
    QVERIFY(!window->issueBrowser().mainTable().Filtered());
    QCOMPARE(productsShown(*window).size(), 5);
}

void ChosenProductAndValueTest::clickingTheSelectedProductChoosesItAgainAndCtrlKeepsIt() {
    ProgramFolder folder;
    folder.createDatabase();
    auto window = folder.start();
    settleWindow(*window);
    QListWidget& list = *window->lb_projects;
    // visualItemRect gives viewport coordinates, which is why the clicks are sent to the viewport.
    const QPoint editor = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, editor);
    QCOMPARE(productsShown(*window), QStringList(3, QStringLiteral("Editor")));
    auto& browser = window->issueBrowser();
    // Narrows the three Editor issues to the closed one without touching the product list, so list
    // and filter now differ.
    browser.applyMainFilter(QStringLiteral("PRODUCT='Editor' and STATUS='Closed'"));
    QCOMPARE(productsShown(*window).size(), 1);
    // The column filter goes with a new click on the product.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, editor);
    QCOMPARE(browser.mainFilterText(), QStringLiteral("PRODUCT='Editor'"));
    QCOMPARE(productsShown(*window).size(), 3);
    // Ctrl does not take the choice away: the list keeps showing the product
    // the grid shows, and the session saves it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, editor);
    // In a Qt list, Ctrl with a click or with the space bar can deselect the selected item, so
    // both ways are tried.
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    // value(0) gives null for an empty selection, so a lost selection fails the comparison instead
    // of crashing.
    QCOMPARE(list.selectedItems().value(0), list.item(0));
    QCOMPARE(productsShown(*window).size(), 3);
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    QVERIFY(window->close());
    QCOMPARE(folder.read(k::kSavedSession, k::kProductID), QStringLiteral("0"));
}

void ChosenProductAndValueTest::aRestoredProductIsOnlySelected() {
    ProgramFolder folder;
    folder.createDatabase();
    // The settings hold a ProductID but no FilterString. Row 1, Viewer, has to be selected without
    // acting as a choice, so the grid stays unfiltered with all five issues.
    folder.write("Quorvel.ini",
                 "[Database]\nDBOpen=1\nLastUsed=Maindb.dbf\n[SavedSession]\nProductID=1\n");
    auto window = folder.start();
    settleWindow(*window);
    QCOMPARE(window->lb_projects->selectedItems().value(0)->text(), QStringLiteral("Viewer"));
    QVERIFY(!window->issueBrowser().mainTable().Filtered());
    QCOMPARE(productsShown(*window).size(), 5);
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
}

// The value box starts without an entry, so one step down gives index 0 and two give index 1. An
// index of -1 marks text that is no entry. One issue is closed and four are open, so "Clo*" finds
// 1 and "Op*" finds 4.
void ChosenProductAndValueTest::filteredValueIsTheChosenEntryOrNone_data() {
    QTest::addColumn<int>("entriesStepped");  // arrow keys down in the value box
    QTest::addColumn<QString>("typed");       // typed over what stands there
    QTest::addColumn<int>("valueIndex");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<int>("issues");

    // The entries: "Closed", "Open".
    QTest::newRow("first entry chosen") << 1 << QString() << 0 << "Closed" << 1;
    QTest::newRow("second entry chosen") << 2 << QString() << 1 << "Open" << 4;
    // Typed in full, the box's completion takes the entry, as choosing it.
    QTest::newRow("typed as an entry reads") << 0 << "Open" << 1 << "Open" << 4;
    QTest::newRow("typed, a partial value") << 0 << "Op*" << -1 << "Op*" << 4;
    QTest::newRow("chosen, then typed over") << 2 << "Clo*" << -1 << "Clo*" << 1;
}

void ChosenProductAndValueTest::filteredValueIsTheChosenEntryOrNone() {
    QFETCH(int, entriesStepped);
    QFETCH(QString, typed);
    QFETCH(int, valueIndex);
    QFETCH(QString, valueText);
    QFETCH(int, issues);

    ProgramFolder folder;
    folder.createDatabase();
    {
        auto window = folder.start();
        settleWindow(*window);
        window->fieldlist->setFocus();
        QTest::keyClick(window->fieldlist, Qt::Key_End);  // STATUS
        // Choosing STATUS fills the value box with its two entries. The steps below count on them,
        // so a wrong list is caught here first.
        QCOMPARE(window->filtervalue->count(), 2);
        window->filtervalue->setFocus();
        for (int step = 0; step < entriesStepped; ++step) {
            QTest::keyClick(window->filtervalue, Qt::Key_Down);
        }
        if (!typed.isEmpty()) {
            // Selecting first makes the typing replace the old text. In the last row the box
            // already reads "Open", and the text would otherwise become "OpenClo*".
            window->filtervalue->lineEdit()->selectAll();
            QTest::keyClicks(window->filtervalue->lineEdit(), typed);
        }
        // The value takes effect with the Filter button, so the row count is checked after this
        // click.
        QTest::mouseClick(window->filterbtn, Qt::LeftButton);
        QCOMPARE(window->issueBrowser().mainModel().rowCount(), issues);
        QVERIFY(window->close());
    }
    // Index and text are saved under separate keys. For typed text the index is written as "-1"
    // and the text alone carries the value.
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredValue), QString::number(valueIndex));
    QCOMPARE(folder.read(k::kSavedSession, k::kFilteredValueS), valueText);
    QCOMPARE(folder.read(k::kSavedSession, k::kFilterString), "STATUS='" + valueText + "'");

    // The next start puts both back: the entry when one was chosen, the text.
    auto window = folder.start();
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    // Index and text are checked separately, because a typed value such as "Op*" has to return as
    // text without any entry becoming current.
    QCOMPARE(window->filtervalue->currentIndex(), valueIndex);
    QCOMPARE(window->filtervalue->currentText(), valueText);
    QCOMPARE(window->issueBrowser().mainModel().rowCount(), issues);
}

QTEST_MAIN(ChosenProductAndValueTest)
#include "chosen_product_and_value_qtest.moc"
