#pragma once

#include <QObject>
#include <QString>

class QListWidget;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class TextCodec;
}

namespace quorvel::browser {

class DistinctFieldTexts;

// The product list `lb_projects`: its entries and what counts as choosing one.
// The user chooses a product whenever the list's selected entry changes, by
// mouse, keyboard or wheel (which arrives as arrow keys), and by clicking the
// entry that is already selected; the product chosen is always the one the
// list shows selected. Changes the program makes itself (filling, clearing, a
// restored selection) choose nothing, and so does giving the list the focus.
class ProductList : public QObject {
    Q_OBJECT
  public:
    explicit ProductList(QListWidget& list, QObject* parent = nullptr);

    QListWidget& widget() const { return list_; }

    // Every product of the table's visible records (see distinctFieldTexts),
    // or the list emptied when the table is closed.
    void fill(engine::TDbfTable& table, int productField, const store::TextCodec& codec,
              const DistinctFieldTexts* gathered);
    void clear();
    // Adds the texts the list lacks (compared without regard to case) after
    // its entries, leaving the entries and the selection as they are; chooses
    // nothing. For products another user added to a shared database.
    void addMissing(const QStringList& texts);
    // The selected entry's text; a null text when none is selected.
    QString selected() const;
    // The entry the user has just chosen; a null text when none.
    QString chosen() const;
    // Selects entry `row` without choosing it; -1 or a row out of range
    // selects nothing.
    void select(int row);
    // The selected entry's row; -1 when none is selected.
    int selectedRow() const;

  signals:
    void productChosen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectionChanged();
    void itemClicked();
    void forgetCurrentEntry();

    QListWidget& list_;
    // Whether the selection changed since the last mouse press, so the
    // click that ends that press chooses nothing a second time.
    bool changedSincePress_ = false;
    // Whether the list's entries and selection change on the program's own
    // account.
    bool quiet_ = false;
};

}  // namespace quorvel::browser
