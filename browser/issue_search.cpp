#include "browser/issue_search.h"

#include "browser/find_bar.h"
#include "browser/grid_side.h"
#include "browser/product_widening.h"
#include "browser/quick_search.h"
#include "browser/table_filter.h"
#include "widgets/guarded.h"

#include <QTableView>
#include <QTimer>

namespace quorvel::browser {

IssueSearch::IssueSearch(FindBar& bar, GridSide& mainSide, GridSide& subSide,
                         const store::TextCodec& codec, widgets::FailureSink report,
                         QObject* parent)
    : QObject(parent),
      bar_(&bar),
      main_(mainSide),
      sub_(subSide),
      codec_(codec),
      report_(std::move(report)) {
    searchAgain_ = new QTimer(this);
    searchAgain_->setSingleShot(true);
    searchAgain_->setInterval(0);
    connect(searchAgain_, &QTimer::timeout, this,
            [this] { widgets::guarded(report_, [this] { narrow(); }); });
    connect(&bar, &FindBar::wordsChanged, this,
            [this](const QString& words) { widgets::guarded(report_, [&] { search(words); }); });
    connect(&bar, &FindBar::allProductsToggled, this,
            [this](bool on) { widgets::guarded(report_, [&] { setAllProducts(on); }); });
    connect(&bar, &FindBar::closeRequested, this,
            [this] { widgets::guarded(report_, [this] { close(); }); });
    // The count follows every change of the rows: a search, a filter, a
    // record added or taken away.
    IssueTableModel& model = main_.model();
    connect(&model, &QAbstractItemModel::modelReset, this, &IssueSearch::showCount);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &IssueSearch::showCount);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &IssueSearch::showCount);
    sub_.table().AddObserver(this);
    showCount();
}

IssueSearch::~IssueSearch() {
    sub_.table().RemoveObserver(this);
}

bool IssueSearch::isOpen() const {
    return open_;
}

void IssueSearch::open() {
    if (!open_) {
        open_ = true;
        before_ = main_.currentRecord();
        // The words of the last search are searched for again, so the grid
        // shows what the box says.
        if (!bar_->words().isEmpty()) {
            search(bar_->words());
        }
    }
    bar_->open();
}

void IssueSearch::close() {
    bar_->dismiss();
    if (!open_) {
        return;
    }
    open_ = false;
    words_.clear();
    matches_.reset();
    if (setAside_) {
        restoreFilter();
    }
    bar_->untickAllProducts();
    IssueTableModel& model = main_.model();
    model.setNarrowing(nullptr);
    engine::TDbfTable& maindb = main_.table();
    if (maindb.Active() && before_ != 0 && model.rowOfRecord(before_) >= 0 &&
        maindb.RecNo() != static_cast<std::int64_t>(before_)) {
        maindb.SetRecNo(before_);
    }
    if (QTableView* grid = main_.controls().grid) {
        grid->setFocus(Qt::OtherFocusReason);
    }
}

void IssueSearch::search(const QString& words) {
    words_ = words;
    narrow();
    emit searched();
}

void IssueSearch::narrow() {
    IssueTableModel& model = main_.model();
    engine::TDbfTable& maindb = main_.table();
    const TextFolding folding = textFoldingFor(codec_);
    SearchWords words(foldedWords(words_, folding), folding);
    if (!maindb.Active() || words.empty()) {
        matches_.reset();
        model.setNarrowing(nullptr);
        return;
    }
    engine::TDbfTable& subdb = sub_.table();
    matches_ = std::make_shared<SearchMatches>(maindb, subdb.Active() ? &subdb : nullptr,
                                               std::move(words));
    model.setNarrowing(matches_);
    keepCurrentRecordShown();
}

void IssueSearch::keepCurrentRecordShown() {
    // The grid's current row is the table's current record: one the search
    // hides gives way to the first issue found.
    IssueTableModel& model = main_.model();
    if (model.rowCount() > 0 && model.currentRow() < 0) {
        main_.table().SetRecNo(model.recordAt(0));
    }
}

void IssueSearch::setAllProducts(bool on) {
    engine::TDbfTable& maindb = main_.table();
    if (!on) {
        if (setAside_) {
            restoreFilter();
        }
        return;
    }
    if (setAside_ || !maindb.Active()) {
        return;
    }
    setAside_ = UserFilter{maindb.Filtered(), filterText(maindb, codec_)};
    if (setAside_->filtered) {
        const QString widened = filterWithoutProduct(setAside_->text);
        if (widened.isEmpty()) {
            switchFilterOff(maindb);
        } else if (widened != setAside_->text) {
            applyFilter(maindb, codec_, widened);
        }
    }
    keepCurrentRecordShown();
}

void IssueSearch::restoreFilter() {
    const UserFilter kept = *setAside_;
    setAside_.reset();
    engine::TDbfTable& maindb = main_.table();
    if (!maindb.Active()) {
        return;
    }
    if (kept.filtered) {
        applyFilter(maindb, codec_, kept.text);
    } else if (maindb.Filtered()) {
        switchFilterOff(maindb);
    }
    if (matches_) {
        keepCurrentRecordShown();
    }
}

void IssueSearch::userSetsFilter() {
    // The user's own filter comes back first, so that an action that keeps
    // it (a Filter without a value) leaves the filter the user set.
    bar_->untickAllProducts();
    if (setAside_) {
        restoreFilter();
    }
}

void IssueSearch::databaseClosing() {
    setAside_.reset();
    matches_.reset();
    words_.clear();
    open_ = false;
    searchAgain_->stop();
    bar_->untickAllProducts();
    bar_->dismiss();
    main_.model().setNarrowing(nullptr);
}

IssueSearch::UserFilter IssueSearch::userFilter() const {
    if (setAside_) {
        return *setAside_;
    }
    const engine::TDbfTable& maindb = main_.table();
    return {maindb.Filtered(), filterText(maindb, codec_)};
}

void IssueSearch::showCount() {
    if (bar_) {
        const IssueTableModel& model = main_.model();
        bar_->showCount(model.rowCount(), model.visibleRecordCount());
    }
}

void IssueSearch::recordWritten(engine::TDbfTable&, std::uint32_t) {
    // A sub-issue's words may now find its main issue, or no longer: the
    // search is made again once the write that told of it is over.
    if (matches_) {
        searchAgain_->start();
    }
}

}  // namespace quorvel::browser
