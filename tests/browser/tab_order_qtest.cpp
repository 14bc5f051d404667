// Tab follows a window's layouts, whatever order its controls were made in.

#include "browser/tab_order.h"
#include "tests/support/tab_walk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace quorvel;
using test::TabStops;

namespace {

enum Window { ColumnMadeBottomUp, GridAddedOutOfOrder, ControlsWithParts, SplitterAndPages };

// A control that hands the focus to its first part, as an editor's date
// picker hands it to its tick box, and keeps its parts in the order it made
// them.
class TickNumberAndChoices : public QWidget {
  public:
    explicit TickNumberAndChoices(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        tick = new QCheckBox(this);
        number = new QSpinBox(this);
        choices = new QListWidget(this);
        row->addWidget(tick);
        row->addWidget(number);
        row->addWidget(choices);
        setFocusProxy(tick);
    }
    QCheckBox* tick;
    QSpinBox* number;
    QListWidget* choices;
};

// Builds `which` with its controls made in the reverse of the order it shows
// them in, and gives the stops Tab is to make, in the order shown.
TabStops build(Window which, QWidget& window) {
    TabStops stops;
    switch (which) {
        case ColumnMadeBottomUp: {
            auto* column = new QVBoxLayout(&window);
            auto* third = new QPushButton("third", &window);
            auto* second = new QLineEdit(&window);
            auto* first = new QLineEdit(&window);
            column->addWidget(first);
            column->addWidget(second);
            column->addWidget(third);
            stops.add(first, "first").add(second, "second").add(third, "third");
            break;
        }
        case GridAddedOutOfOrder: {
            // Read row by row, left to right, whatever the order of adding.
            auto* grid = new QGridLayout(&window);
            auto* bottomRight = new QLineEdit(&window);
            auto* bottomLeft = new QLineEdit(&window);
            auto* topRight = new QLineEdit(&window);
            auto* topLeft = new QLineEdit(&window);
            grid->addWidget(bottomRight, 1, 1);
            grid->addWidget(topRight, 0, 1);
            grid->addWidget(bottomLeft, 1, 0);
            grid->addWidget(topLeft, 0, 0);
            stops.add(topLeft, "top left")
                .add(topRight, "top right")
                .add(bottomLeft, "bottom left")
                .add(bottomRight, "bottom right");
            break;
        }
        case ControlsWithParts: {
            // A list's viewport, a combo box's line edit and the number's
            // line edit hand the focus to their control; a part left behind
            // would pull Shift+Tab back to it.
            auto* column = new QVBoxLayout(&window);
            auto* button = new QPushButton("button", &window);
            auto* picker = new TickNumberAndChoices(&window);
            auto* list = new QListWidget(&window);
            auto* box = new QComboBox(&window);
            box->setEditable(true);
            column->addWidget(box);
            column->addWidget(list);
            column->addWidget(picker);
            column->addWidget(button);
            stops.add(box, "combo box")
                .add(list, "list")
                .add(picker->tick, "tick")
                .add(picker->number, "number")
                .add(picker->choices, "choices")
                .add(button, "button");
            break;
        }
        case SplitterAndPages: {
            // A splitter's parts one after the other; a tab widget's bar,
            // then the page shown.
            auto* column = new QVBoxLayout(&window);
            auto* after = new QPushButton("after", &window);
            auto* splitter = new QSplitter(&window);
            auto* right = new QLineEdit(splitter);
            auto* tabs = new QTabWidget(splitter);
            auto* hidden = new QLineEdit;
            auto* shown = new QLineEdit;
            tabs->addTab(shown, "shown");
            tabs->addTab(hidden, "hidden");
            splitter->insertWidget(0, tabs);
            column->addWidget(splitter);
            column->addWidget(after);
            stops.add(tabs->tabBar(), "page tabs")
                .add(shown, "shown page")
                .add(hidden, "hidden page")
                .add(right, "right part")
                .add(after, "after");
            break;
        }
    }
    return stops;
}

}  // namespace

class TabOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void tabFollowsTheLayoutBothWays_data();
    void tabFollowsTheLayoutBothWays();
};

void TabOrderTest::tabFollowsTheLayoutBothWays_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("forward");
    const std::pair<Window, const char*> windows[] = {
        {ColumnMadeBottomUp, "a column made bottom up"},
        {GridAddedOutOfOrder, "a grid added out of order"},
        {ControlsWithParts, "controls with parts of their own"},
        {SplitterAndPages, "a splitter and a tab widget"},
    };
    for (const auto& [window, name] : windows) {
        QTest::addRow("%s, Tab", name) << int(window) << true;
        QTest::addRow("%s, Shift+Tab", name) << int(window) << false;
    }
}

void TabOrderTest::tabFollowsTheLayoutBothWays() {
    QFETCH(int, window);
    QFETCH(bool, forward);
    QWidget shell;
    TabStops stops = build(Window(window), shell);
    browser::setTabOrderFromLayout(shell);
    shell.show();
    QApplication::setActiveWindow(&shell);
    QVERIFY(QTest::qWaitForWindowActive(&shell));
    QStringList expected = test::roundTrip(stops, forward);
    if (window == SplitterAndPages) {
        // The page not shown is passed by.
        expected.removeAll("hidden page");
    }
    QWidget* first = nullptr;
    for (QWidget* w : shell.findChildren<QWidget*>()) {
        if (stops.nameOf(w) == expected.first()) {
            first = w;
            break;
        }
    }
    QVERIFY(first != nullptr);
    first->setFocus(Qt::OtherFocusReason);
    QCOMPARE(test::walkTabChain(stops, forward).join(" > "), expected.join(" > "));
}

QTEST_MAIN(TabOrderTest)
#include "tab_order_qtest.moc"
