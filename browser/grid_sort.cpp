#include "browser/grid_sort.h"

#include "browser/issue_table_model.h"
#include "store/program_texts.h"
#include "widgets/form_builder.h"
#include "widgets/guarded.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace quorvel::browser {

namespace texts = store::texts;

namespace {

bool asksForTitleMenu(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        return false;
    }
    return key.key() == Qt::Key_Menu ||
           (key.key() == Qt::Key_F10 && modifiers.testFlag(Qt::ShiftModifier));
}

}  // namespace

GridSort::GridSort(QTableView& grid, IssueTableModel& model, widgets::FailureSink report,
                   QObject* parent)
    : QObject(parent), grid_(grid), model_(model), report_(std::move(report)) {
    QHeaderView* titles = grid_.horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(true);
    titles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { widgets::guarded(report_, [&] { clickTitle(column); }); });
    connect(titles, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QHeaderView* header = grid_.horizontalHeader();
        const int column = header->logicalIndexAt(at);
        if (column >= 0) {
            openTitleMenu(column, header->mapToGlobal(at));
        }
    });
    // The indicator follows the model, which may drop its sort (a table
    // without the field).
    connect(&model_, &IssueTableModel::sortOrderChanged, this, &GridSort::showIndicator);
    connect(&model_, &QAbstractItemModel::modelReset, this, &GridSort::showIndicator);

    menu_ = new QMenu(&grid_);
    menu_->setObjectName(grid_.objectName() + QStringLiteral("_sortmenu"));
    auto* choices = new QActionGroup(menu_);
    const auto entry = [&](const char* name, std::optional<SortDirection> direction) {
        QAction* action = widgets::menuEntry(menu_, name, QString());
        action->setCheckable(true);
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, direction] {
            widgets::guarded(report_, [&] { sortBy(menuColumn_, direction); });
        });
    };
    entry("sortascending", SortDirection::Ascending);
    entry("sortdescending", SortDirection::Descending);
    entry("tableorder", std::nullopt);

    grid_.installEventFilter(this);
    showIndicator();
}

QMenu* GridSort::titleMenu() const {
    return menu_;
}

void GridSort::clickTitle(int column) {
    std::optional<SortDirection> next = SortDirection::Ascending;
    if (model_.sortField() == column) {
        next = model_.sortDirection() == SortDirection::Ascending
                   ? std::optional(SortDirection::Descending)
                   : std::nullopt;
    }
    sortBy(column, next);
}

void GridSort::sortBy(int column, std::optional<SortDirection> direction) {
    // The indicator shows what is, also when the sort fails.
    try {
        model_.setSortOrder(column, direction);
    } catch (...) {
        showIndicator();
        throw;
    }
    showIndicator();
}

void GridSort::showIndicator() {
    QHeaderView* titles = grid_.horizontalHeader();
    const std::optional<SortDirection> direction = model_.sortDirection();
    // A click flips the header's own indicator first; it shows the model's.
    titles->setSortIndicator(
        direction ? model_.sortField() : -1,
        direction == SortDirection::Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void GridSort::openTitleMenu(int column, const QPoint& globalAt) {
    menuColumn_ = column;
    const QList<QAction*> actions = menu_->actions();
    const store::ProgramText* captions[] = {&texts::kSortAscending, &texts::kSortDescending,
                                            &texts::kSortTableOrder};
    const bool sorted = model_.sortField() == column && model_.sortDirection().has_value();
    for (int i = 0; i < actions.size() && i < 3; ++i) {
        actions[i]->setText(store::shownText(*captions[i]));
    }
    actions[0]->setChecked(sorted && model_.sortDirection() == SortDirection::Ascending);
    actions[1]->setChecked(sorted && model_.sortDirection() == SortDirection::Descending);
    actions[2]->setChecked(!sorted);
    menu_->setAccessibleName(model_.headerData(column, Qt::Horizontal).toString());
    menu_->popup(globalAt);
}

void GridSort::openMenuForCurrentColumn() {
    QHeaderView* titles = grid_.horizontalHeader();
    int column = grid_.currentIndex().isValid() ? grid_.currentIndex().column() : -1;
    if (column < 0 || titles->isSectionHidden(column)) {
        column = titles->logicalIndex(0);
        for (int visual = 0; visual < titles->count() && titles->isSectionHidden(column);
             ++visual) {
            column = titles->logicalIndex(visual);
        }
    }
    if (column < 0) {
        return;
    }
    // Under the column's title, where a click would open it.
    const int x = std::max(0, titles->sectionViewportPosition(column));
    openTitleMenu(column, titles->mapToGlobal(QPoint(x, titles->height())));
}

bool GridSort::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &grid_) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && asksForTitleMenu(*static_cast<QKeyEvent*>(event))) {
        openMenuForCurrentColumn();
        return true;
    }
    // The menu key may arrive as a context menu request of its own.
    if (event->type() == QEvent::ContextMenu) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Keyboard &&
            request->modifiers().testFlag(Qt::ControlModifier)) {
            openMenuForCurrentColumn();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel::browser
