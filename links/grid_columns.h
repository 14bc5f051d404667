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
    // Whether the columns are the user's own: applied from a layout (a file
    // or Table Setup), or resized by the user's hand on the title row. The
    // default columns are not, and closing the table forgets it. Only the
    // user's own columns are worth a layout file.
    bool isSetUp() const { return setUp_; }

    // The width of an average character of the cells' font, in pixels; the
    // grid set-up shows widths in characters.
    int characterWidth() const;
    int defaultWidth() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void forgetLayoutWhenClosed();
    // A table with other fields than before has opened: its columns take the
    // language's titles.
    void titleNewColumns();
    // The look of a column without a setting of its own, as the grid shows it.
    ColumnSetting shownDefaultSetting(const QString& field) const;

    QTableView& grid_;
    browser::IssueTableModel& model_;
    // The setting of each field position the layout shows.
    QList<std::optional<ColumnSetting>> settings_;
    bool setUp_ = false;
    // The fields whose columns took the language's titles last.
    QStringList titledFields_;
    // A mouse button is down on the title row: a column resized now is
    // resized by the user, not by the program.
    bool userSizing_ = false;
};

}  // namespace quorvel::links
