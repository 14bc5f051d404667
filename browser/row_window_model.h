#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace quorvel::browser {

// What a grid view is given of a model with very many rows: a window of at
// most `capacity` consecutive rows, starting at a row that can be moved.
// QTableView keeps state for every row of its model in its row header (about
// 8 bytes a row, written afresh at every reset), which for a million issues
// is megabytes and tens of milliseconds per re-read; through the window it
// keeps it for a thousand. A model of at most `capacity` rows is shown whole,
// and its row changes are passed on as they are.
//
// Moving the window is a layout change: indexes the view holds (its current
// row and selection) follow their rows, or become invalid when their row leaves
// the window.
class RowWindowModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kDefaultCapacity = 1024;

    // What a change the window is passing on to its views means for the
    // source's rows, while it is being passed on. A view tells of it in the
    // window's rows; whoever speaks of the source's rows instead (the grids'
    // accessible tables) reads here what happened to them.
    struct PassedChange {
        enum class Kind {
            None,          // nothing is being passed on
            RowsInserted,  // source rows first to last were added
            RowsRemoved,   // source rows first to last were removed
            Reset,         // the source has a new set of rows
            Moved,         // only the window moved; the source is as it was
        };
        Kind kind = Kind::None;
        int first = -1;
        int last = -1;
    };

    explicit RowWindowModel(QAbstractItemModel& source, int capacity = kDefaultCapacity,
                            QObject* parent = nullptr);

    QAbstractItemModel* sourceModel() const { return source_; }
    int capacity() const { return capacity_; }
    // Whether the source has more rows than the window holds.
    bool windowed() const;
    int sourceRowCount() const;
    // The source row shown in the window's first row.
    int start() const { return start_; }
    // Moves the window to start at `start`, kept within the source's rows.
    void setStart(int start);

    // The source row of a window row, and the window row of a source row (-1
    // when outside the window).
    int sourceRow(int row) const { return start_ + row; }
    int windowRow(int sourceRow) const;
    const PassedChange& passedChange() const { return passed_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Titles are the source's: a row title is set on the source row shown.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    // The window moved, or the source's rows changed in number.
    void windowChanged();

  private:
    int clampedStart(int start) const;
    bool rangeInWindow(int& first, int& last) const;

    void sourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    // Starts passing on `inserted` rows added at source row `first` (removed,
    // when negative).
    void prepareRowChange(int first, int inserted);
    // Ends passing on the rows added or removed.
    void finishRowChange();
    // Ends a layout change: the window starts at `newStart`, and every index
    // the view holds follows its row past `inserted` rows added at source row
    // `first` (removed, when negative).
    void finishMove(int first, int inserted, int newStart);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    void sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void sourceAboutToBeReset();
    void sourceReset();

    QPointer<QAbstractItemModel> source_;
    const int capacity_;
    int start_ = 0;
    // How a pending row insertion or removal reaches the view: passed on row
    // by row while the source fits the window, as a reset when it stops or
    // starts to fit, and otherwise as new contents of the same rows.
    enum class Passing { None, Rows, Reset, Contents };
    Passing passing_ = Passing::None;
    int movedFirst_ = 0;
    int moved_ = 0;
    PassedChange passed_;
};

}  // namespace quorvel::browser
