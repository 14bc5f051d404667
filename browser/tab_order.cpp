#include "browser/tab_order.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace quorvel::browser {

namespace {

bool takesTabFocus(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Whether the focus given to `widget` goes on to a widget inside it. Qt moves
// such a widget in the Tab chain together with its insides, and a focus
// proxy left elsewhere in the chain would pull the focus back to it.
bool passesFocusInside(const QWidget& widget) {
    const QWidget* proxy = widget.focusProxy();
    while (proxy != nullptr && proxy->focusProxy() != nullptr) {
        proxy = proxy->focusProxy();
    }
    return proxy != nullptr && widget.isAncestorOf(proxy);
}

// The items of a layout in the order the eye reads them.
std::vector<QLayoutItem*> itemsInReadingOrder(QLayout& layout) {
    std::vector<QLayoutItem*> items;
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        // A grid holds its items in the order they were added; the eye reads
        // row by row.
        std::vector<std::tuple<int, int, int>> cells;  // row, column, index
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            cells.emplace_back(row, column, i);
        }
        std::sort(cells.begin(), cells.end());
        for (const auto& cell : cells) {
            items.push_back(grid->itemAt(std::get<2>(cell)));
        }
        return items;
    }
    for (int i = 0; i < layout.count(); ++i) {
        items.push_back(layout.itemAt(i));
    }
    if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
        if (box->direction() == QBoxLayout::RightToLeft ||
            box->direction() == QBoxLayout::BottomToTop) {
            std::reverse(items.begin(), items.end());
        }
    }
    return items;
}

using Chain = std::vector<QWidget*>;

// Walks a window's layouts and gathers the chains to set: the window's own,
// and one for the pages of each tab widget, which Qt keeps inside the tab
// widget's part of the window's chain.
class ChainCollector {
  public:
    explicit ChainCollector(QWidget& window) {
        chains_.emplace_back();
        collectInside(window, 0);
    }

    const std::vector<Chain>& chains() const { return chains_; }
    // The controls that take the focus themselves, whose own parts (a combo
    // box's line edit) must follow them.
    const Chain& controls() const { return controls_; }
    // The controls that hand the focus on to a part of their own.
    const Chain& handOns() const { return handOns_; }

  private:
    void collect(QWidget* widget, std::size_t chain) {
        if (widget == nullptr || widget->isWindow()) {
            return;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            chains_[chain].push_back(tabs);
            const std::size_t pages = chains_.size();
            chains_.push_back({tabs->tabBar()});
            controls_.push_back(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i) {
                collect(tabs->widget(i), pages);
            }
            return;
        }
        if (passesFocusInside(*widget)) {
            chains_[chain].push_back(widget);
            handOns_.push_back(widget);
            return;
        }
        if (takesTabFocus(*widget)) {
            chains_[chain].push_back(widget);
            controls_.push_back(widget);
            return;
        }
        collectInside(*widget, chain);
    }

    void collectInside(QWidget& widget, std::size_t chain) {
        if (auto* splitter = qobject_cast<QSplitter*>(&widget)) {
            for (int i = 0; i < splitter->count(); ++i) {
                collect(splitter->widget(i), chain);
            }
            return;
        }
        if (auto* main = qobject_cast<QMainWindow*>(&widget)) {
            collect(main->menuWidget(), chain);
            collect(main->centralWidget(), chain);
            collect(main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly), chain);
            return;
        }
        if (QLayout* layout = widget.layout()) {
            collectLayout(*layout, chain);
            return;
        }
        for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            collect(child, chain);
        }
    }

    void collectLayout(QLayout& layout, std::size_t chain) {
        for (QLayoutItem* item : itemsInReadingOrder(layout)) {
            if (QWidget* widget = item->widget()) {
                collect(widget, chain);
            } else if (QLayout* inner = item->layout()) {
                collectLayout(*inner, chain);
            }
        }
    }

    std::vector<Chain> chains_;
    Chain controls_;
    Chain handOns_;
};

// Qt moves in the Tab chain only widgets that take the focus themselves. A
// widget that only hands it on (a date picker to its tick box, a list's
// viewport to its list) takes it while it is moved; every policy touched is
// put back afterwards, those of the focus proxies, which setting a policy
// sets as well, last.
class FocusForMoves {
  public:
    explicit FocusForMoves(const Chain& widgets) {
        for (QWidget* widget : widgets) {
            saved_.emplace_back(widget, widget->focusPolicy());
        }
        for (QWidget* widget : widgets) {
            for (QWidget* proxy = widget->focusProxy(); proxy != nullptr;
                 proxy = proxy->focusProxy()) {
                saved_.emplace_back(proxy, proxy->focusPolicy());
            }
        }
        for (QWidget* widget : widgets) {
            if (widget->focusPolicy() == Qt::NoFocus) {
                widget->setFocusPolicy(Qt::TabFocus);
            }
        }
    }
    ~FocusForMoves() {
        for (const auto& [widget, policy] : saved_) {
            widget->setFocusPolicy(policy);
        }
    }
    FocusForMoves(const FocusForMoves&) = delete;
    FocusForMoves& operator=(const FocusForMoves&) = delete;

  private:
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> saved_;
};

void setChain(const Chain& chain) {
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

// Whether Tab can come to `widget`, itself or through its focus proxy.
bool inTabChain(const QWidget& widget) {
    return widget.focusPolicy() != Qt::NoFocus || widget.focusProxy() != nullptr;
}

// Moves the parts of `control` that Tab can come to (a combo box's line edit,
// a list's viewport, both handing the focus to their control) right behind
// it. Left behind elsewhere in the chain, such a part would take Shift+Tab
// back to its control from there.
void keepPartsBehind(QWidget& control) {
    Chain parts{&control};
    for (QWidget* part : control.findChildren<QWidget*>()) {
        if (part->window() == control.window() && inTabChain(*part)) {
            parts.push_back(part);
        }
    }
    const FocusForMoves moving(parts);
    setChain(parts);
}

}  // namespace

void setTabOrderFromLayout(QWidget& window) {
    const ChainCollector collector(window);
    {
        const FocusForMoves moving(collector.handOns());
        // The window's chain first: a tab widget's pages are then ordered
        // inside the place it has taken.
        for (const Chain& chain : collector.chains()) {
            setChain(chain);
        }
    }
    // Qt moves a control that hands the focus on together with its parts up
    // to the last that takes the focus; those after it, and the parts of
    // the other controls, are brought along here.
    for (const Chain* controls : {&collector.handOns(), &collector.controls()}) {
        for (QWidget* control : *controls) {
            keepPartsBehind(*control);
        }
    }
}

}  // namespace quorvel::browser
