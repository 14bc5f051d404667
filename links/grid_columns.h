#pragma once

#include "links/column_layout.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QTableView;

namespace quorvel::browser {
class IssueTableModel;
}

namespace quorvel::links {

class LayoutColumnLook;

// The columns of one issue grid: which fields it shows, in which order, how
// wide, and how their titles and cells look. Order, visibility and widths live
// in the grid's title row; captions, alignments, colours and fonts reach the
// grid through its model. Closing the grid's table forgets the layout, so the
// next table starts with one column per field until a layout is applied.
class GridColumns : public QObject {
    Q_OBJECT
  public:
    GridColumns(QTableView& grid, browser::IssueTableModel& model, QObject* parent = nullptr);
    ~GridColumns() override;

    QTableView& grid() const { return grid_; }
    // Whether the grid's table is open.
    bool tableOpen() const;
    // The table's field names in field order; empty while it is closed.
    QStringList fieldNames() const;

    // The columns the grid shows now, in the order shown, with their widths.
    ColumnLayout currentLayout() const;
    // Shows exactly the layout's columns, in its order, followed by nothing
    // else. A layout that names a field the table lacks throws
    // quorvel::Exception and leaves the grid as it was; an empty layout gives
    // the default columns.
    void apply(const ColumnLayout& layout);
    // One column per field in field order, titled by field name, at the
    // default width, in the grid's own look.
    void showDefaultColumns();

    // The width of an average character of the cells' font, in pixels; the
    // grid set-up shows widths in characters.
    int characterWidth() const;
    int defaultWidth() const;

  private:
    void forgetLayoutWhenClosed();

    QTableView& grid_;
    browser::IssueTableModel& model_;
    // The setting of each field position the layout shows.
    QList<std::optional<ColumnSetting>> settings_;
};

}  // namespace quorvel::links
