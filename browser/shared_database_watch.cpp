#include "browser/shared_database_watch.h"

#include "engine/table/dbf_table.h"
#include "widgets/guarded.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTimer>

namespace quorvel::browser {

namespace {

bool watchable(const engine::TDbfTable* table) {
    return table != nullptr && table->Active() && table->SharedAccess();
}

// The view's scroll position, put back after its rows were read again.
class ScrollKept {
  public:
    explicit ScrollKept(QAbstractItemView* view) : view_(view) {
        if (view_ != nullptr) {
            vertical_ = view_->verticalScrollBar()->value();
            horizontal_ = view_->horizontalScrollBar()->value();
        }
    }
    void restore() const {
        if (view_ != nullptr) {
            view_->verticalScrollBar()->setValue(vertical_);
            view_->horizontalScrollBar()->setValue(horizontal_);
        }
    }

  private:
    QAbstractItemView* view_;
    int vertical_ = 0;
    int horizontal_ = 0;
};

}  // namespace

SharedDatabaseWatch::SharedDatabaseWatch(std::vector<Watched> watched, widgets::FailureSink report,
                                         QObject* parent)
    : QObject(parent),
      watched_(std::move(watched)),
      report_(std::move(report)),
      timer_(new QTimer(this)) {
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this,
            [this] { widgets::guarded(report_, [this] { look(); }); });
}

void SharedDatabaseWatch::follow() {
    bool shared = false;
    for (const Watched& w : watched_) {
        shared = shared || watchable(w.table);
    }
    if (shared && !timer_->isActive()) {
        timer_->start();
    } else if (!shared) {
        timer_->stop();
    }
}

bool SharedDatabaseWatch::active() const {
    return timer_->isActive();
}

bool SharedDatabaseWatch::look() {
    bool changed = false;
    for (const Watched& w : watched_) {
        if (!watchable(w.table)) {
            continue;
        }
        const ScrollKept scroll(w.view);
        if (w.table->NoticeOutsideChanges()) {
            changed = true;
            scroll.restore();
            if (w.afterReRead) {
                w.afterReRead();
            }
        }
    }
    return changed;
}

}  // namespace quorvel::browser
