#pragma once

#include "browser/text_folding.h"
#include "engine/table/table_observer.h"
#include "widgets/failure_sink.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace quorvel::store {
class TextCodec;
}

namespace quorvel::browser {

class FindBar;
class GridSide;
class SearchMatches;

// The quick search of the main grid: the find bar's words narrow the main
// grid to the issues they occur in (SearchMatches), over what the grid
// shows (the product, the column filter), and "All products" widens that
// over every product. It is a narrowing of the grid's own, never a filter
// text: the main table's filter stays the user's, and the search is not
// saved with the session.
//
// "All products" sets the main table's filter aside and switches the
// column's part of it alone on (filterWithoutProduct), since the grid's
// current record must be one the table can stand on; the filter set aside
// comes back when the box is unticked or the search closes, and is what the
// session saves meanwhile. Before the user sets a filter meanwhile (a
// product, the column filter) it comes back too, and the box is unticked.
//
// Closing the search gives back the grid as it was: the rows of the filter
// and the issue that was current before the search, when it is still shown.
class IssueSearch : public QObject, private engine::TableObserver {
    Q_OBJECT
  public:
    // `codec` belongs to the browser and outlives the search. A failure of a
    // step the bar starts goes to `report`, no further.
    IssueSearch(FindBar& bar, GridSide& mainSide, GridSide& subSide, const store::TextCodec& codec,
                widgets::FailureSink report, QObject* parent = nullptr);
    ~IssueSearch() override;

    FindBar& bar() const { return *bar_; }
    // Ctrl+F: shows the bar, its words selected.
    void open();
    // Esc, "Close search": hides the bar and gives back the grid.
    void close();
    bool isOpen() const;
    // Searches for the bar's words now.
    void search(const QString& words);
    void setAllProducts(bool on);
    // Before the user sets the main table's filter: the filter set aside for
    // "All products" is the table's again and the box unticked, so that the
    // user's filter is changed as the user sees it.
    void userSetsFilter();
    // The database closes: the search ends without touching the tables.
    void databaseClosing();

    // The main table's filter as the user set it: the one set aside while
    // "All products" widens the table's, else the table's own.
    struct UserFilter {
        bool filtered = false;
        QString text;
    };
    UserFilter userFilter() const;

  signals:
    // A search for new words narrowed the grid.
    void searched();

  private:
    void recordWritten(engine::TDbfTable& table, std::uint32_t recno) override;

    void narrow();
    void keepCurrentRecordShown();
    void showCount();
    void restoreFilter();

    QPointer<FindBar> bar_;
    GridSide& main_;
    GridSide& sub_;
    const store::TextCodec& codec_;
    widgets::FailureSink report_;
    bool open_ = false;
    QString words_;
    std::shared_ptr<SearchMatches> matches_;
    // The main table's filter while "All products" widens it.
    std::optional<UserFilter> setAside_;
    // The main issue current when the search opened.
    std::uint32_t before_ = 0;
    // A sub-issue written while searching: found again once the write is
    // over.
    QTimer* searchAgain_ = nullptr;
};

}  // namespace quorvel::browser
