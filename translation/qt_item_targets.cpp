#include "translation/qt_item_targets.h"

#include "translation/property_rows.h"
#include "translation/property_values.h"
#include "translation/widget_bounds.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>

#include <limits>

namespace quorvel::translation {

namespace {

// An object that publishes no property of its own: a string list or a
// collection.
class PropertylessTarget : public PropertyTarget {
  public:
    std::optional<PropertyKind> propertyKind(const QString&) const override { return {}; }
    void setInteger(const QString&, qint64) override {}
    void setEnumeration(const QString&, const QString&) override {}
    void setFloat(const QString&, double) override {}
    void setText(const QString&, const QString&) override {}
    void setSet(const QString&, const QStringList&) override {}
    std::unique_ptr<PropertyTarget> objectProperty(const QString&) override { return nullptr; }
};

class StringListTarget : public PropertylessTarget {
  public:
    explicit StringListTarget(std::function<void(const QStringList&)> replace)
        : replace_(std::move(replace)) {}
    bool isStringList() const override { return true; }
    void replaceStrings(const QStringList& items) override { replace_(items); }

  private:
    std::function<void(const QStringList&)> replace_;
};

void replaceComboItems(QComboBox* box, const QStringList& items) {
    const int index = box->currentIndex();
    const QString editText = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(index < box->count() ? index : -1);
    if (box->isEditable()) {
        box->setEditText(editText);
    }
}

void replaceListItems(QListWidget* list, const QStringList& items) {
    const int row = list->currentRow();
    list->clear();
    list->addItems(items);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    }
}

// --- the columns of a grid --------------------------------------------------

struct Column {
    QPointer<QTableView> view;
    int index;
};

constexpr PropertyRow<Column> kColumnTitleRows[] = {
    {.name = "Caption",
     .access =
         [](Column& column, const QString& value) {
             QAbstractItemModel* model = column.view ? column.view->model() : nullptr;
             if (model == nullptr || !model->setHeaderData(column.index, Qt::Horizontal, value)) {
                 refuse(QStringLiteral("Title.Caption"), value);
             }
         }},
};

constexpr PropertyRow<Column> kColumnRows[] = {
    {.name = "Title",
     .access = [](Column& column) -> std::unique_ptr<PropertyTarget> {
         return std::make_unique<RowsTarget<Column>>(column, kColumnTitleRows);
     }},
    {.name = "Width",
     .access =
         [](Column& column, const QString& name, qint64 value) {
             const int width = checkedInt(name, value, 0, std::numeric_limits<qint16>::max());
             if (column.view) {
                 column.view->setColumnWidth(column.index, width);
             }
         }},
    {.name = "Visible",
     .access =
         [](Column& column, const QString& name, const QString& value) {
             const bool visible = readBoolean(name, value);
             if (column.view) {
                 column.view->setColumnHidden(column.index, !visible);
             }
         }},
};

class ColumnsTarget : public PropertylessTarget {
  public:
    explicit ColumnsTarget(QTableView* view) : view_(view) {}
    bool isCollection() const override { return true; }
    int itemCount() const override {
        return view_ && view_->model() ? view_->model()->columnCount() : 0;
    }
    std::unique_ptr<PropertyTarget> item(int index) override {
        return std::make_unique<RowsTarget<Column>>(Column{view_, index}, kColumnRows);
    }

  private:
    QPointer<QTableView> view_;
};

// --- the panels of a status bar ---------------------------------------------

using Panel = QPointer<QLabel>;

constexpr PropertyRow<Panel> kPanelRows[] = {
    {.name = "Text",
     .access =
         [](Panel& panel, const QString& value) {
             if (panel) {
                 panel->setTextFormat(Qt::PlainText);
                 panel->setText(value);
             }
         }},
    {.name = "Width",
     .access =
         [](Panel& panel, const QString& name, qint64 value) {
             checkedInt(name, value, 0, QWIDGETSIZE_MAX);
             if (!panel) {
                 return;
             }
             // A panel's width is a minimum of the status bar, and so of the
             // window.
             const int width = boundedToRoom(*panel, value).width();
             // A fixed panel stays fixed; the stretching one keeps stretching.
             if (panel->minimumWidth() == panel->maximumWidth()) {
                 panel->setFixedWidth(width);
             } else {
                 panel->setMinimumWidth(width);
             }
         }},
    {.name = "Alignment",
     .access =
         [](Panel& panel, const QString& name, const QString& value) {
             const Qt::Alignment horizontal = readAlignment(name, value);
             if (panel) {
                 panel->setAlignment(horizontal | Qt::AlignVCenter);
             }
         }},
};

class PanelsTarget : public PropertylessTarget {
  public:
    explicit PanelsTarget(QStatusBar* bar) : bar_(bar) {}
    bool isCollection() const override { return true; }
    int itemCount() const override { return int(panels().size()); }
    std::unique_ptr<PropertyTarget> item(int index) override {
        const QList<QLabel*> all = panels();
        return index >= 0 && index < all.size()
                   ? std::make_unique<RowsTarget<Panel>>(Panel(all[index]), kPanelRows)
                   : nullptr;
    }

  private:
    QList<QLabel*> panels() const {
        return bar_ ? bar_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>();
    }
    QPointer<QStatusBar> bar_;
};

}  // namespace

std::unique_ptr<PropertyTarget> stringListTarget(std::function<void(const QStringList&)> replace) {
    return std::make_unique<StringListTarget>(std::move(replace));
}

std::unique_ptr<PropertyTarget> comboItemsTarget(QComboBox& box) {
    QPointer<QComboBox> held = &box;
    return stringListTarget([held](const QStringList& items) {
        if (held) {
            replaceComboItems(held, items);
        }
    });
}

std::unique_ptr<PropertyTarget> listItemsTarget(QListWidget& list) {
    QPointer<QListWidget> held = &list;
    return stringListTarget([held](const QStringList& items) {
        if (held) {
            replaceListItems(held, items);
        }
    });
}

std::unique_ptr<PropertyTarget> linesTarget(QObject& editor) {
    QPointer<QObject> held = &editor;
    return stringListTarget([held](const QStringList& lines) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(held)) {
            plain->setPlainText(lines.join(u'\n'));
        } else if (auto* rich = qobject_cast<QTextEdit*>(held)) {
            rich->setPlainText(lines.join(u'\n'));
        }
    });
}

std::unique_ptr<PropertyTarget> columnsTarget(QTableView* view) {
    return std::make_unique<ColumnsTarget>(view);
}

std::unique_ptr<PropertyTarget> panelsTarget(QStatusBar* bar) {
    return std::make_unique<PanelsTarget>(bar);
}

}  // namespace quorvel::translation
