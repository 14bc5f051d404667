#include "browser/product_list.h"

#include "browser/distinct_field_texts.h"
#include "engine/table/dbf_table.h"

#include <QEvent>
#include <QListWidget>
#include <QSet>

namespace quorvel::browser {

namespace {

// Marks the program's own changes of the list for as long as it lives.
class QuietScope {
  public:
    explicit QuietScope(bool& quiet) : quiet_(quiet), was_(quiet) { quiet_ = true; }
    ~QuietScope() { quiet_ = was_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

  private:
    bool& quiet_;
    bool was_;
};

}  // namespace

ProductList::ProductList(QListWidget& list, QObject* parent) : QObject(parent), list_(list) {
    connect(&list_, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    connect(&list_, &QListWidget::itemClicked, this, [this] { itemClicked(); });
    list_.viewport()->installEventFilter(this);
}

bool ProductList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_.viewport() && event->type() == QEvent::MouseButtonPress) {
        changedSincePress_ = false;
    }
    return QObject::eventFilter(watched, event);
}

void ProductList::selectionChanged() {
    changedSincePress_ = true;
    if (!quiet_ && !selected().isNull()) {
        emit productChosen();
    }
}

void ProductList::itemClicked() {
    // A click on another entry chose it when the press selected it.
    if (!changedSincePress_ && !quiet_ && !selected().isNull()) {
        emit productChosen();
    }
}

void ProductList::forgetCurrentEntry() {
    // Without a current entry set through the view, the view makes the first
    // entry current when the list gets the focus, without selecting it; the
    // first arrow key would then skip it.
    list_.setCurrentIndex(QModelIndex());
}

void ProductList::fill(engine::TDbfTable& table, int productField, const store::TextCodec& codec,
                       const DistinctFieldTexts* gathered) {
    QuietScope quiet(quiet_);
    list_.clear();
    if (table.Active()) {
        list_.addItems(distinctFieldTexts(table, productField, codec, gathered));
    }
    forgetCurrentEntry();
}

void ProductList::addMissing(const QStringList& texts) {
    QuietScope quiet(quiet_);
    QSet<QString> held;
    for (int row = 0; row < list_.count(); ++row) {
        held.insert(list_.item(row)->text().toCaseFolded());
    }
    for (const QString& text : texts) {
        if (!held.contains(text.toCaseFolded())) {
            held.insert(text.toCaseFolded());
            list_.addItem(text);
        }
    }
}

void ProductList::clear() {
    QuietScope quiet(quiet_);
    list_.clear();
    forgetCurrentEntry();
}

QString ProductList::selected() const {
    const QList<QListWidgetItem*> items = list_.selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

QString ProductList::chosen() const {
    // The selected entry: an entry the click left unselected (Ctrl) is no
    // choice, nor is one that is only current.
    return selected();
}

void ProductList::select(int row) {
    QuietScope quiet(quiet_);
    if (row >= 0 && row < list_.count()) {
        list_.setCurrentRow(row);
    } else {
        list_.clearSelection();
        forgetCurrentEntry();
    }
}

int ProductList::selectedRow() const {
    const QList<QListWidgetItem*> items = list_.selectedItems();
    return items.isEmpty() ? -1 : list_.row(items.first());
}

}  // namespace quorvel::browser
