#include "browser/grid_row_window.h"
#include "browser/row_window_model.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>
#include <vector>

using namespace quorvel::browser;

namespace {

// A model of `rows` rows whose first column reads the row's number and whose
// row titles read "r<number>".
std::unique_ptr<QStandardItemModel> numberedRows(int rows) {
    auto model = std::make_unique<QStandardItemModel>(rows, 2);
    for (int row = 0; row < rows; ++row) {
        model->setItem(row, 0, new QStandardItem(QString::number(row)));
        model->setItem(row, 1, new QStandardItem(QStringLiteral("x")));
        model->setVerticalHeaderItem(row, new QStandardItem(QStringLiteral("r%1").arg(row)));
    }
    return model;
}

QList<QStandardItem*> newRow(const QString& text) {
    return {new QStandardItem(text), new QStandardItem(QStringLiteral("x"))};
}

// A grid showing about ten rows, set up as the issue grids are.
void shapeGrid(QTableView& view) {
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.resize(300, 260);
}

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int times = 1;
};

}  // namespace

class GridRowWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void aModelThatFitsIsShownWholeAndPassedOnRowByRow() {
        auto source = numberedRows(8);
        RowWindowModel window(*source, 10);
        QAbstractItemModelTester tester(&window,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!window.windowed());
        QCOMPARE(window.rowCount(), 8);
        QCOMPARE(window.columnCount(), 2);
        QCOMPARE(window.index(7, 0).data().toString(), QString("7"));
        QCOMPARE(window.headerData(3, Qt::Vertical).toString(), QString("r3"));

        QSignalSpy inserted(&window, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&window, &QAbstractItemModel::modelReset);
        source->insertRow(2, newRow("new"));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(window.index(2, 0).data().toString(), QString("new"));
        source->removeRow(0);
        QCOMPARE(window.rowCount(), 8);
        // Growing past the window is a new set of rows for the view.
        source->insertRows(0, 5);
        QCOMPARE(resets.count(), 1);
        QVERIFY(window.windowed());
        QCOMPARE(window.rowCount(), 10);
    }

    void theWindowMovesOverTheSourceAndHeldIndexesFollowTheirRows() {
        auto source = numberedRows(100);
        RowWindowModel window(*source, 20);
        QAbstractItemModelTester tester(&window,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(window.windowed());
        QCOMPARE(window.rowCount(), 20);
        window.setStart(50);
        QCOMPARE(window.index(0, 0).data().toString(), QString("50"));
        QCOMPARE(window.headerData(19, Qt::Vertical).toString(), QString("r69"));
        QCOMPARE(window.windowRow(55), 5);
        QCOMPARE(window.windowRow(70), -1);
        QCOMPARE(window.windowRow(49), -1);

        QPersistentModelIndex held = window.index(5, 0);  // source row 55
        window.setStart(45);
        QCOMPARE(held.row(), 10);
        QCOMPARE(held.data().toString(), QString("55"));
        // A start past the last full window is kept within the rows.
        window.setStart(95);
        QCOMPARE(window.start(), 80);
        QCOMPARE(window.index(19, 0).data().toString(), QString("99"));
        QVERIFY(!held.isValid());  // row 55 left the window

        // Rows added or removed before the window move what it shows, and
        // the held indexes stay with their rows.
        window.setStart(40);
        held = window.index(10, 0);  // source row 50
        source->insertRow(3, newRow("early"));
        QCOMPARE(window.start(), 40);
        QCOMPARE(held.data().toString(), QString("50"));
        QCOMPARE(held.row(), 11);
        source->removeRows(0, 2);
        QCOMPARE(held.data().toString(), QString("50"));
        QCOMPARE(held.row(), 9);
        source->removeRow(49);  // the held row itself
        QVERIFY(!held.isValid());

        // Changes reach the view only where the window shows them.
        QSignalSpy changed(&window, &QAbstractItemModel::dataChanged);
        QSignalSpy titles(&window, &QAbstractItemModel::headerDataChanged);
        source->item(5, 0)->setText("far");
        source->item(45, 0)->setText("near");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 5);
        source->setVerticalHeaderItem(2, new QStandardItem("t"));
        QCOMPARE(titles.count(), 0);

        // Shrinking to fit shows every row again.
        QSignalSpy resets(&window, &QAbstractItemModel::modelReset);
        source->removeRows(0, source->rowCount() - 20);
        QCOMPARE(resets.count(), 1);
        QVERIFY(!window.windowed());
        QCOMPARE(window.start(), 0);
        QCOMPARE(window.rowCount(), 20);
    }

    // Titles set through the window are the source's; the source's change
    // comes back in the window's rows.
    void titlesAreSetOnTheSource_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("sourceSection");  // -1: refused
        QTest::newRow("column") << Qt::Horizontal << 1 << 1;
        QTest::newRow("row of the window") << Qt::Vertical << 5 << 55;
        QTest::newRow("row past the window") << Qt::Vertical << 20 << -1;
        QTest::newRow("row before the window") << Qt::Vertical << -1 << -1;
    }

    void titlesAreSetOnTheSource() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, section);
        QFETCH(int, sourceSection);
        auto source = numberedRows(100);
        RowWindowModel window(*source, 20);
        window.setStart(50);
        const QStringList before = {source->headerData(70, Qt::Vertical).toString(),
                                    source->headerData(49, Qt::Vertical).toString()};
        QSignalSpy titles(&window, &QAbstractItemModel::headerDataChanged);

        QCOMPARE(window.setHeaderData(section, orientation, QString("T")), sourceSection >= 0);
        if (sourceSection < 0) {
            QCOMPARE(titles.count(), 0);
            QCOMPARE((QStringList{source->headerData(70, Qt::Vertical).toString(),
                                  source->headerData(49, Qt::Vertical).toString()}),
                     before);
            return;
        }
        QCOMPARE(source->headerData(sourceSection, orientation).toString(), QString("T"));
        QCOMPARE(window.headerData(section, orientation).toString(), QString("T"));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.at(0).at(0).value<Qt::Orientation>(), orientation);
        QCOMPARE(titles.at(0).at(1).toInt(), section);
        QCOMPARE(titles.at(0).at(2).toInt(), section);
    }

    // The keys that move the current row, pressed in a windowed grid and in a
    // grid of all the rows, leave the same row current and the same rows on
    // screen.
    void keysMoveAsInAGridOfAllRows() {
        auto source = numberedRows(700);
        QTableView whole;
        shapeGrid(whole);
        whole.setModel(source.get());
        whole.show();

        QTableView windowedView;
        shapeGrid(windowedView);
        int held = -1;
        GridRowWindow window(
            windowedView, *source, [&] { return held; }, 60);
        connect(windowedView.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [&](const QModelIndex& current) {
                    if (current.isValid()) {
                        held = window.model().sourceRow(current.row());
                    }
                });
        windowedView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windowedView));
        QVERIFY(window.model().windowed());
        QVERIFY(window.rowScrollBar().isVisible());
        QVERIFY(!windowedView.verticalScrollBar()->isVisible());
        QCOMPARE(window.rowScrollBar().maximum(), 700 - window.rowsOnScreen());

        whole.setCurrentIndex(source->index(0, 0));
        windowedView.setCurrentIndex(window.model().index(0, 0));

        const std::vector<Key> keys = {
            {Qt::Key_Down, Qt::NoModifier, 25},
            {Qt::Key_PageDown, Qt::NoModifier, 70},
            {Qt::Key_Up, Qt::NoModifier, 12},
            {Qt::Key_PageUp, Qt::NoModifier, 9},
            {Qt::Key_End, Qt::ControlModifier},
            {Qt::Key_PageUp, Qt::NoModifier, 4},
            {Qt::Key_Up, Qt::NoModifier, 3},
            {Qt::Key_Home, Qt::ControlModifier},
            {Qt::Key_Down, Qt::NoModifier, 40},
            {Qt::Key_PageUp, Qt::NoModifier, 2},
            {Qt::Key_Right},
            {Qt::Key_End, Qt::ControlModifier},
            {Qt::Key_Home, Qt::ControlModifier},
        };
        for (const Key& key : keys) {
            for (int i = 0; i < key.times; ++i) {
                QTest::keyClick(&whole, static_cast<Qt::Key>(key.key), key.modifiers);
                QTest::keyClick(&windowedView, static_cast<Qt::Key>(key.key), key.modifiers);
                QCoreApplication::processEvents();
                const int expected = whole.currentIndex().row();
                QCOMPARE(window.model().sourceRow(windowedView.currentIndex().row()), expected);
                QCOMPARE(held, expected);
                QCOMPARE(windowedView.currentIndex().column(), whole.currentIndex().column());
                QCOMPARE(window.topRow(), whole.rowAt(0));
                QCOMPARE(window.model().sourceRow(windowedView.rowAt(0)), whole.rowAt(0));
                QCOMPARE(window.rowScrollBar().value(), window.topRow());
            }
        }
    }

    void theRowScrollBarScrollsAwayFromTheCurrentRowAndBack() {
        auto source = numberedRows(5000);
        QTableView view;
        shapeGrid(view);
        int held = 30;
        GridRowWindow window(
            view, *source, [&] { return held; }, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setCurrentIndex(window.model().index(30, 1));

        // The user drags the bar far down: those rows show, the current row
        // stays the table's own but is no longer in the window.
        window.rowScrollBar().setValue(3000);
        QCOMPARE(window.topRow(), 3000);
        QCOMPARE(window.model().sourceRow(view.rowAt(0)), 3000);
        QCOMPARE(view.indexAt(QPoint(5, 5)).data().toString(), QString("3000"));
        QVERIFY(!view.currentIndex().isValid());

        // Back near it: the current row is current again, and the rows on
        // screen are the ones the user scrolled to.
        window.rowScrollBar().setValue(20);
        QCOMPARE(window.topRow(), 20);
        QCOMPARE(window.model().sourceRow(view.currentIndex().row()), 30);
        QCOMPARE(view.currentIndex().column(), 0);
        QCOMPARE(window.model().sourceRow(view.rowAt(0)), 20);

        // Far away again, a key moves from the current row, which comes back
        // on screen.
        window.rowScrollBar().setValue(4000);
        QTest::keyClick(&view, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(window.model().sourceRow(view.currentIndex().row()), 31);
        QVERIFY(window.topRow() <= 31 && 31 < window.topRow() + window.rowsOnScreen());

        // The program brings a far row on screen: the fewest rows scroll.
        window.reveal(2500);
        QCOMPARE(window.topRow(), 2500 - window.rowsOnScreen() + 1);
        window.reveal(2480);
        QCOMPARE(window.topRow(), 2480);
        window.reveal(2481);
        QCOMPARE(window.topRow(), 2480);
    }

    void aGrowingModelSwitchesToTheRowScrollBar() {
        auto source = numberedRows(5);
        QTableView view;
        shapeGrid(view);
        GridRowWindow window(
            view, *source, [] { return -1; }, 40);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!window.rowScrollBar().isVisible());
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

        source->insertRows(5, 100);
        QVERIFY(window.model().windowed());
        QVERIFY(window.rowScrollBar().isVisible());
        QVERIFY(!view.verticalScrollBar()->isVisible());
        QCOMPARE(window.rowScrollBar().maximum(), 105 - window.rowsOnScreen());
        window.rowScrollBar().setValue(window.rowScrollBar().maximum());
        const int lastOnScreen = (window.rowsOnScreen() - 1) * 20 + 5;
        QCOMPARE(window.model().sourceRow(view.rowAt(lastOnScreen)), 104);

        source->removeRows(10, 95);
        QVERIFY(!window.model().windowed());
        QVERIFY(!window.rowScrollBar().isVisible());
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(view.model()->rowCount(), 10);
    }
};

QTEST_MAIN(GridRowWindowTest)
#include "grid_row_window_qtest.moc"
