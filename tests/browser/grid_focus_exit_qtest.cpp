// Ctrl+Tab and Ctrl+Shift+Tab take a keyboard user out of a grid whose Tab
// key moves between cells.

#include "browser/grid_focus_exit.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace quorvel;

// Every test, and every data row, gets its own window with four widgets in the order before_,
// grid_, after_, last_. The key clicks go straight to the grid, and the tests then read which
// widget holds the focus.
class GridFocusExitTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void keysMoveFocusOrCell_data();
    void keysMoveFocusOrCell();
    void disabledNeighbourIsPassedOver();

  private:
    QWidget* window_ = nullptr;
    QLineEdit* before_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* after_ = nullptr;
    QLineEdit* last_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

void GridFocusExitTest::init() {
    // The window is parent to the widgets, the layout and the model, so it owns them all.
    window_ = new QWidget;
    auto* layout = new QVBoxLayout(window_);
    before_ = new QLineEdit(window_);
    grid_ = new QTableView(window_);
    after_ = new QLineEdit(window_);
    last_ = new QLineEdit(window_);
    model_ = new QStandardItemModel(3, 3, window_);
    grid_->setModel(model_);
    grid_->setTabKeyNavigation(true);
    browser::letCtrlTabLeaveGrid(*grid_);
    // Focus moves in the order the widgets were created, and the layout repeats that order on
    // screen. The casts give the braced list one element type.
    for (QWidget* w : {static_cast<QWidget*>(before_), static_cast<QWidget*>(grid_),
                       static_cast<QWidget*>(after_), static_cast<QWidget*>(last_)}) {
        layout->addWidget(w);
    }
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->activateWindow();
    grid_->setFocus();
    grid_->setCurrentIndex(model_->index(0, 0));
    // A widget has focus only once its window is active, and activation may arrive later through
    // the event loop, so this check retries.
    QTRY_VERIFY(grid_->hasFocus());
}

void GridFocusExitTest::cleanup() {
    // Deleting the window also deletes its children. The other pointers are left as they are, and
    // init() assigns them again before they are next used.
    delete window_;
    window_ = nullptr;
}

void GridFocusExitTest::keysMoveFocusOrCell_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<int>("columnAfter");

    QTest::newRow("Tab moves to the next cell")
        << int(Qt::Key_Tab) << int(Qt::NoModifier) << "grid" << 1;
    QTest::newRow("Ctrl+Tab leaves forwards")
        << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "after" << 0;
    // Qt reports Shift+Tab as Key_Backtab, so the row sends that key with both modifiers.
    QTest::newRow("Ctrl+Shift+Tab leaves backwards")
        << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << "before" << 0;
}

void GridFocusExitTest::keysMoveFocusOrCell() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusAfter);
    QFETCH(int, columnAfter);

    QTest::keyClick(grid_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QWidget* expected = focusAfter == "grid"    ? static_cast<QWidget*>(grid_)
                        : focusAfter == "after" ? static_cast<QWidget*>(after_)
                                                : static_cast<QWidget*>(before_);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    // Column 0 in the two leaving rows shows that the key did not also move the current cell on
    // its way out.
    QCOMPARE(grid_->currentIndex().column(), columnAfter);
}

void GridFocusExitTest::disabledNeighbourIsPassedOver() {
    // With after_ disabled, last_ is the next widget that can take the focus.
    after_->setEnabled(false);
    QTest::keyClick(grid_, Qt::Key_Tab, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(last_));
}

QTEST_MAIN(GridFocusExitTest)
#include "grid_focus_exit_qtest.moc"
