#pragma once

#include "widgets/failure_sink.h"

#include <QObject>

#include <functional>
#include <vector>

class QAbstractItemView;
class QTimer;

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// The change notice of a database shared with other users: about once a
// second each shared table is looked at (its file's size, modification time
// and header record count, engine's NoticeOutsideChanges). When another user
// changed it, the table re-reads its cursor and its grid re-reads its rows;
// the grid keeps its scroll position, the cursor its current record where
// that is still there, and `afterReRead` runs (the product list's new
// products). A table in edit or insert state (an editor open on it) is
// left alone until the edit ends, so nothing being typed is disturbed.
// Exclusive tables are not looked at: nobody else can change them.
class SharedDatabaseWatch : public QObject {
    Q_OBJECT
  public:
    static constexpr int kIntervalMs = 1000;

    struct Watched {
        engine::TDbfTable* table;
        QAbstractItemView* view;
        std::function<void()> afterReRead;
    };
    // A failure of a timed look goes to `report` and no further, as a slot's
    // failure does.
    SharedDatabaseWatch(std::vector<Watched> watched, widgets::FailureSink report,
                        QObject* parent = nullptr);

    // Looks once a second while any watched table is open shared.
    void follow();
    bool active() const;
    // One look at every watched table; true when one of them had changed.
    bool look();

  private:
    std::vector<Watched> watched_;
    widgets::FailureSink report_;
    QTimer* timer_;
};

}  // namespace quorvel::browser
