#include "browser/issue_browser.h"

#include "browser/distinct_field_texts.h"
#include "browser/empty_grid_message.h"
#include "browser/filter_text.h"
#include "browser/find_bar.h"
#include "browser/grid_sort.h"
#include "browser/held_key_watch.h"
#include "browser/issue_grid_look.h"
#include "browser/issue_search.h"
#include "browser/issue_table_fields.h"
#include "browser/issue_table_model.h"
#include "browser/issue_table_settings.h"
#include "browser/last_used_path.h"
#include "browser/main_table_choice.h"
#include "browser/opening_reminders.h"
#include "browser/shared_database_watch.h"
#include "browser/status_colour_delegate.h"
#include "browser/table_filter.h"
#include "browser/wheel_arrow_key_filter.h"
#include "engine/table/dbf_layout.h"
#include "store/code_page_choice.h"
#include "store/issue_schema.h"
#include "store/latin.h"
#include "store/program_folder.h"
#include "store/program_texts.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "widgets/desktop_services.h"
#include "widgets/guarded.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <span>

namespace quorvel::browser {

namespace mt = store::main_table;
namespace st = store::sub_table;
namespace keys = store::keys;
using store::latin;

namespace {

void setEnabled(QAbstractButton* button, bool enabled) {
    if (button != nullptr) {
        button->setEnabled(enabled);
    }
}

// The engine takes the file name as a byte string, so the path is put into the encoding Qt uses
// for file names on this system.
std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The values fill GridSideControls by position, so their order must be that of its fields. Many
// neighbours share a type: two swapped buttons would still compile and quietly act for each other.
GridSideControls mainControls(const BrowserWidgets& w) {
    return {w.maingrid,
            w.main_disp,
            w.dblocation,
            w.statusPanel(kMainPositionPanel),
            w.main_btn_add,
            w.main_btn_edit,
            w.main_btn_delete,
            w.main_btn_attach,
            w.main_btn_link,
            w.mainpopup,
            w.Add1,
            w.Edit1,
            w.Delete1,
            w.Openattachment1,
            w.TableSetup1,
            w.Export1};
}

// The same order as in mainControls(), with the sub side's widgets.
GridSideControls subControls(const BrowserWidgets& w) {
    return {w.subgrid,      w.sub_disp,        w.subdblocation,  w.statusPanel(kSubPositionPanel),
            w.sub_btn_add,  w.sub_btn_edit,    w.sub_btn_delete, w.sub_btn_attach,
            w.sub_btn_link, w.subpopup,        w.Add2,           w.Edit2,
            w.Delete2,      w.Openattachment2, w.TableSetup2,    w.Export2};
}

// A table that lacks a field the program reads is closed again at once,
// before a click or an editor reaches past its last field; it was only read,
// so its file stays as it was.
void requireFields(GridSide& side, std::span<const store::FieldDefinition> layout,
                   const QString& path) {
    try {
        checkIssueTableFields(side.table(), layout, QFileInfo(path).fileName());
    } catch (...) {
        // The closing's own failure would hide which field is missing.
        static_cast<void>(side.close());
        throw;
    }
}

}  // namespace

QString mainTableDialogFilter() {
    // The pattern lists main tables only, whatever the letter case of the name.
    return store::shownText(store::texts::kMainTableFiles) +
           QStringLiteral(" ([Mm][Aa][Ii][Nn][Dd][Bb].[Dd][Bb][Ff])");
}

IssueBrowser::IssueBrowser(QWidget& window, const BrowserWidgets& widgets, QString programFolder,
                           store::SettingsFile& settings, widgets::DesktopServices& services,
                           QObject* parent)
    : QObject(parent),
      window_(window),
      w_(widgets),
      programFolder_(store::withTrailingSeparator(programFolder)),
      settings_(settings),
      services_(services) {
    const widgets::FailureSink reporter = widgets::errorDisplay(services_, &window_);
    main_ = std::make_unique<GridSide>(
        "maindb",
        GridSideFields{mt::SUBJECT, mt::DETAILS, mt::ATTACHMENT, {mt::STATUS, mt::REMINDERON}},
        mainControls(w_), codec_, programFolder_, reporter, this);
    sub_ = std::make_unique<GridSide>(
        "subdb",
        GridSideFields{st::SUBJECT, st::DETAILS, st::ATTACHMENT, {st::STATUS, st::REMINDERON}},
        subControls(w_), codec_, programFolder_, reporter, this);
    products_ = std::make_unique<ProductList>(*w_.lb_projects);
    columnFilter_ = std::make_unique<ColumnFilter>(
        ColumnFilter::Controls{w_.fieldlist, w_.filtervalue, w_.filterbtn, w_.PicButton1}, *main_,
        *products_, codec_);

    const std::string dateFormat = systemShortDateFormat();
    configureIssueTable(main_->table(), dateFormat);
    configureIssueTable(sub_->table(), dateFormat);
    delegate_ = new StatusColourDelegate(settings_, services_, this);
    configureIssueGrid(*w_.maingrid, true);
    configureIssueGrid(*w_.subgrid, false);
    showHandOverTitles(*w_.maingrid);
    w_.maingrid->setItemDelegate(delegate_);
    w_.subgrid->setItemDelegate(delegate_);
    mainSort_ = new GridSort(*w_.maingrid, main_->model(),
                             widgets::errorDisplay(services_, &window_), this);
    subSort_ =
        new GridSort(*w_.subgrid, sub_->model(), widgets::errorDisplay(services_, &window_), this);
    if (QCoreApplication* application = QCoreApplication::instance()) {
        wheelFilter_ = new WheelArrowKeyFilter(this);
        application->installEventFilter(wheelFilter_);
    }
    // An empty grid has no cell to click; its click is seen on the viewport.
    w_.maingrid->viewport()->installEventFilter(this);
    narrowing_ = new QTimer(this);
    narrowing_->setSingleShot(true);
    narrowing_->setInterval(kNarrowingDelayMs);
    heldKeys_ = new HeldKeyWatch(*w_.maingrid, this);
    // Another user's new product joins the product list; the grids re-read
    // themselves. Added records are read alone; only a change without one
    // (an edit) costs a pass over the file.
    const auto addNewProducts = [this] {
        engine::TDbfNtxTable& table = main_->table();
        DistinctFieldTexts products(mt::PRODUCT, codec_);
        products.restart(table);
        const auto take = [&](const unsigned char* record) {
            if (record[0] != engine::kDeletedFlag) {
                products.add(record);
            }
        };
        const std::uint32_t count = table.RecordCount();
        if (count > productsSeenUpTo_) {
            std::string record;
            for (std::uint32_t recno = productsSeenUpTo_ + 1; recno <= count; ++recno) {
                if (table.ReadRecordBytes(recno, record)) {
                    take(reinterpret_cast<const unsigned char*>(record.data()));
                }
            }
        } else {
            table.ScanAllRecords([&](std::uint32_t, const unsigned char* record) { take(record); });
        }
        productsSeenUpTo_ = count;
        products_->addMissing(products.texts());
    };
    sharing_ = new SharedDatabaseWatch(
        {{&main_->table(), w_.maingrid, addNewProducts}, {&sub_->table(), w_.subgrid, nullptr}},
        widgets::errorDisplay(services_, &window_), this);
    connectWidgets();
    // Installed on the viewport last, so it sees the painting first and paints
    // over what every other part of the grid painted.
    showMainGridMessage(*this, *w_.maingrid);
}

IssueBrowser::~IssueBrowser() = default;

bool IssueBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == w_.maingrid->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        w_.maingrid->model() != nullptr && w_.maingrid->model()->rowCount() == 0) {
        widgets::guarded(services_, &window_, [this] { mainCellClick(); });
    }
    return QObject::eventFilter(watched, event);
}

void IssueBrowser::connectWidgets() {
    // Every handler runs guarded: no failure unwinds through the toolkit.
    const auto on = [this](auto* sender, auto signal, void (IssueBrowser::*handler)()) {
        connect(sender, signal, this, [this, handler] {
            widgets::guarded(services_, &window_, [&] { (this->*handler)(); });
        });
    };
    on(w_.btn_open, &QAbstractButton::clicked, &IssueBrowser::openDatabase);
    on(w_.btn_subtable, &QAbstractButton::clicked, &IssueBrowser::hideUnhideSubTable);
    on(products_.get(), &ProductList::productChosen, &IssueBrowser::chooseProduct);
    on(w_.fieldlist, &QComboBox::activated, &IssueBrowser::columnChoice);
    on(w_.filterbtn, &QAbstractButton::clicked, &IssueBrowser::filter);
    on(w_.PicButton1, &QAbstractButton::clicked, &IssueBrowser::disableFilter);
    on(w_.maingrid, &QAbstractItemView::clicked, &IssueBrowser::mainCellClick);
    on(w_.subgrid, &QAbstractItemView::clicked, &IssueBrowser::subCellClick);
    on(w_.maingrid, &QAbstractItemView::doubleClicked, &IssueBrowser::mainDoubleClick);
    on(w_.subgrid, &QAbstractItemView::doubleClicked, &IssueBrowser::subDoubleClick);
    on(w_.mainpopup, &QMenu::aboutToShow, &IssueBrowser::mainPopupOpening);
    on(w_.subpopup, &QMenu::aboutToShow, &IssueBrowser::subPopupOpening);
    on(w_.Openattachment1, &QAction::triggered, &IssueBrowser::openMainAttachment);
    on(w_.Openattachment2, &QAction::triggered, &IssueBrowser::openSubAttachment);
    on(w_.main_btn_attach, &QAbstractButton::clicked, &IssueBrowser::openMainAttachment);
    on(w_.sub_btn_attach, &QAbstractButton::clicked, &IssueBrowser::openSubAttachment);
    on(w_.main_btn_link, &QAbstractButton::clicked, &IssueBrowser::openMainLink);
    on(w_.sub_btn_link, &QAbstractButton::clicked, &IssueBrowser::openSubLink);
    on(w_.subisbtn, &QAbstractButton::clicked, &IssueBrowser::showSubIssues);
    on(w_.nofilterbtn, &QAbstractButton::clicked, &IssueBrowser::showAllSubIssues);
    on(narrowing_, &QTimer::timeout, &IssueBrowser::narrowingDue);
    on(heldKeys_, &HeldKeyWatch::released, &IssueBrowser::keysLetGo);
    // A right click makes the row under it current, a click of its own: the
    // menu's commands concern the record the detail lines then show.
    on(w_.maingrid, &QWidget::customContextMenuRequested, &IssueBrowser::settleMainRecord);
    on(w_.subgrid, &QWidget::customContextMenuRequested, &IssueBrowser::settleSubRecord);
    // Moves of the current record come from inside the table's own steps
    // (a filter, a post), which a failure must not leave half done: the
    // handlers report their own.
    connect(&main_->model(), &IssueTableModel::currentRowChanged, this,
            &IssueBrowser::mainRecordMoved);
    connect(&sub_->model(), &IssueTableModel::currentRowChanged, this,
            &IssueBrowser::subRecordMoved);
}

void IssueBrowser::setDetailCaptions(QLabel* mainSubject, QLabel* mainDetails, QLabel* subSubject,
                                     QLabel* subDetails) {
    main_->setDetailCaptions(mainSubject, mainDetails);
    sub_->setDetailCaptions(subSubject, subDetails);
}

void IssueBrowser::setEditCommands(Command mainEdit, Command subEdit) {
    main_->setEditCommand(std::move(mainEdit));
    sub_->setEditCommand(std::move(subEdit));
}

void IssueBrowser::setLayoutLoader(LayoutLoader loader) {
    // Only stored here. The layouts are read by loadColumnLayouts() during an opening, so a loader
    // set later leaves the grids on show as they are until the next one.
    layoutLoader_ = std::move(loader);
}

// ---- opening ------------------------------------------------------------------

void IssueBrowser::openDatabase() {
    const ChosenMainTable chosen = chooseMainTable(window_, programFolder_, services_);
    const QString& path = chosen.path;
    if (path.isEmpty()) {
        return;
    }
    closeDatabase();
    const std::unique_ptr<DistinctFieldTexts> products = openMainTable(path);
    settings_.writeString(latin(keys::kDatabase), latin(keys::kLastUsed),
                          lastUsedValueFor(programFolder_, path));
    if (chosen.newDatabase) {
        // A database just made is the one the user means to work in from now on.
        settings_.writeBool(latin(keys::kDatabase), latin(keys::kDBOpen), true);
    }
    finishOpening(path, SubIssuesShown::All, products.get());
}

// Differs from openDatabase() in two ways: the last used path is not written, and the sub table
// starts under the startup filter instead of showing all its records. It has no guard of its own,
// so a failure goes to the caller.
void IssueBrowser::reopenDatabase(const QString& mainTablePath) {
    closeDatabase();
    const std::unique_ptr<DistinctFieldTexts> products = openMainTable(mainTablePath);
    finishOpening(mainTablePath, SubIssuesShown::None, products.get());
}

void IssueBrowser::closeDatabase() {
    if (search_) {
        search_->databaseClosing();
    }
    stopNarrowing();
    narrowedFor_.reset();
    gatheringReminders_.reset();
    openingReminders_.reset();
    // Both tables close even when the first one reports a failure.
    std::exception_ptr failure = main_->close();
    products_->clear();
    if (std::exception_ptr subFailure = sub_->close(); !failure) {
        failure = subFailure;
    }
    showSharing();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::unique_ptr<DistinctFieldTexts> IssueBrowser::openMainTable(const QString& path) {
    // A code page that cannot be used was told at start-up; CP1252 stands in.
    codec_ = store::codePageOfSettings(settings_).codec;
    main_->model().setCodec(codec_);
    sub_->model().setCodec(codec_);
    main_->table().SetDBFFileName(localPath(path));
    setTableSharing(main_->table(), sharingChosen());
    // The grid reads every record at the opening; the product list that
    // follows takes its products from that pass instead of one of its own.
    // So do the reminders that have come, over this table and the sub
    // table's pass that follows.
    auto products = std::make_unique<DistinctFieldTexts>(mt::PRODUCT, codec_);
    const QDate today = services_.now().date();
    gatheringReminders_ = std::make_unique<OpeningReminders>(
        engine::DbfDate{today.year(), today.month(), today.day()});
    {
        GatheringScope gathering(main_->model(),
                                 gatheringReminders_->mainTableGatherer(products.get()));
        main_->table().Open();
    }
    requireFields(*main_, mt::kFields, path);
    w_.dblocation->setText(path);
    return products;
}

void IssueBrowser::finishOpening(const QString& mainTablePath, SubIssuesShown subIssues,
                                 const DistinctFieldTexts* products) {
    main_->showOpened(mainTablePath);
    const QString subPath = subTablePathBeside(mainTablePath);
    if (!subPath.isEmpty()) {
        engine::TDbfNtxTable& subdb = sub_->table();
        subdb.SetDBFFileName(localPath(subPath));
        setTableSharing(subdb, sharingChosen());
        {
            GatheringScope gathering(sub_->model(), gatheringReminders_->subTableGatherer());
            subdb.Open();
        }
        requireFields(*sub_, st::kFields, subPath);
        if (subIssues == SubIssuesShown::None) {
            applyFilter(subdb, codec_, latin(kStartupSubIssuesFilter));
        }
        sub_->showOpened(subPath);
    }
    loadColumnLayouts();
    products_->fill(main_->table(), mt::PRODUCT, codec_, products);
    showSharing();
    gatheringReminders_->finish(main_->table(), sub_->table().Active());
    openingReminders_ = std::move(gatheringReminders_);
}

std::optional<std::vector<DueReminder>> IssueBrowser::takeOpeningReminders(
    const engine::DbfDate& today) {
    const std::unique_ptr<OpeningReminders> reminders = std::move(openingReminders_);
    if (!reminders || reminders->today() != today || !main_->table().Active()) {
        return std::nullopt;
    }
    return reminders->take();
}

void IssueBrowser::forgetOpeningReminders() {
    openingReminders_.reset();
}

bool IssueBrowser::sharingChosen() const {
    return settings_.readBool(latin(keys::kDatabase), latin(keys::kShared), keys::kSharedDefault);
}

void IssueBrowser::showSharing() {
    sharing_->follow();
    productsSeenUpTo_ = main_->table().Active() ? main_->table().RecordCount() : 0;
    QLabel* panel = w_.statusPanel(kProgramFolderPanel);
    if (panel == nullptr) {
        return;
    }
    // After whatever the panel shows (the program folder), never twice, also
    // when the language changed since the mark was put there.
    QString text = panel->text();
    if (!sharedMark_.isEmpty() && text.endsWith(sharedMark_)) {
        text.chop(sharedMark_.size());
    }
    sharedMark_.clear();
    if (main_->table().Active() && main_->table().SharedAccess()) {
        sharedMark_ = QStringLiteral("  |  ") + store::shownText(store::texts::kSharedDatabase);
    }
    panel->setText(text + sharedMark_);
}

void IssueBrowser::loadColumnLayouts() {
    // The layout files belong to the program folder, so every database is shown
    // with the same columns. Until a layout reader is set, the grids show every
    // field in table order.
    if (!layoutLoader_) {
        return;
    }
    const std::pair<QTableView*, const char*> layouts[] = {{w_.maingrid, store::kMainLayoutFile},
                                                           {w_.subgrid, store::kSubLayoutFile}};
    for (const auto& [grid, name] : layouts) {
        const QString file = store::findIgnoringCase(programFolder_, latin(name));
        // Anything there, not only a regular file, so that a FIFO or a link to
        // a device is told and kept rather than silently replaced at Close.
        if (QFileInfo::exists(file)) {
            layoutLoader_(*grid, file);
        }
    }
}

void IssueBrowser::fillProductList() {
    if (main_->table().Active()) {
        // No gathered texts are at hand for a table that is already open, hence the null.
        products_->fill(main_->table(), mt::PRODUCT, codec_, nullptr);
    }
}

void IssueBrowser::chooseProduct() {
    if (!main_->table().Active()) {
        return;
    }
    const QString product = products_->chosen();
    if (product.isNull()) {
        return;
    }
    if (search_) {
        search_->userSetsFilter();
    }
    columnFilter_->clearValueText();
    applyFilter(main_->table(), codec_, productFilter(product));
    w_.maingrid->setFocus();
}

// ---- issue views ------------------------------------------------------------------

void IssueBrowser::mainCellClick() {
    if (!main_->table().Active()) {
        return;
    }
    // A click narrows the sub grid at once, also on the record it shows
    // already (after nofilterbtn listed every sub-issue).
    main_->showRecord();
    narrowSubIssues();
}

void IssueBrowser::subCellClick() {
    if (!sub_->hasCurrentRecord()) {
        return;
    }
    sub_->showRecord();
}

std::int64_t IssueBrowser::recordsOf(engine::TDbfNtxTable& table) {
    return table.Active() ? table.RecordCount() : 0;
}

std::int64_t IssueBrowser::mainRecords() {
    return recordsOf(main_->table());
}

std::int64_t IssueBrowser::subRecords() {
    return recordsOf(sub_->table());
}

void IssueBrowser::showAddedMainRecord(std::int64_t recordsBefore) {
    engine::TDbfNtxTable& table = main_->table();
    if (recordsOf(table) > recordsBefore && table.RecNo() > recordsBefore &&
        main_->model().currentRow() >= 0) {
        mainCellClick();
    }
}

void IssueBrowser::showAddedSubRecord(std::int64_t recordsBefore) {
    engine::TDbfNtxTable& table = sub_->table();
    if (recordsOf(table) > recordsBefore && table.RecNo() > recordsBefore &&
        sub_->model().currentRow() >= 0) {
        subCellClick();
    }
}

IssueBrowser::NarrowedIssue IssueBrowser::shownMainIssue() const {
    return {main_->currentRecord(), main_->fieldText(mt::ISSUEID)};
}

void IssueBrowser::mainRecordMoved() {
    // Until the user has chosen a row, nothing on show can go stale.
    if (!main_->table().Active() || (!main_->movingToUsersRow() && !main_->showsRecord())) {
        return;
    }
    widgets::guarded(services_, &window_, [this] { followMainRecord(); });
}

void IssueBrowser::followMainRecord() {
    main_->showRecord();
    if (!sub_->table().Active()) {
        stopNarrowing();
        setEnabled(w_.subisbtn, false);
        return;
    }
    if (narrowedFor_ == shownMainIssue()) {
        // Back on the issue the sub grid shows (a key and its opposite, or a
        // re-read that kept the record).
        stopNarrowing();
    } else {
        narrowing_->start();
    }
}

void IssueBrowser::narrowSubIssues() {
    stopNarrowing();
    if (!main_->table().Active()) {
        return;
    }
    engine::TDbfNtxTable& subdb = sub_->table();
    if (!subdb.Active()) {
        setEnabled(w_.subisbtn, false);
        return;
    }
    // Without a record (an empty grid) the sub grid shows no issue's
    // sub-issues either. The sub side shows nothing until the user picks a
    // sub-issue; forgotten first, the re-read below does not show one.
    const NarrowedIssue issue = shownMainIssue();
    sub_->forgetClickedRecord();
    narrowedFor_.reset();
    applyFilter(subdb, codec_, subIssuesFilter(issue.issueId));
    subdb.First();
    narrowedFor_ = issue;
    setEnabled(w_.subisbtn, sub_->hasCurrentRecord() && !lowerPanelShown());
    emit subIssuesNarrowed();
}

void IssueBrowser::narrowingDue() {
    if (heldKeys_->held()) {
        narrowingOnRelease_ = true;
        return;
    }
    narrowSubIssues();
}

void IssueBrowser::keysLetGo() {
    // Letting go is where the keys stop: nothing is left to wait for.
    if (narrowingPending()) {
        narrowSubIssues();
    }
}

void IssueBrowser::stopNarrowing() {
    narrowing_->stop();
    narrowingOnRelease_ = false;
}

bool IssueBrowser::narrowingPending() const {
    return narrowing_->isActive() || narrowingOnRelease_;
}

void IssueBrowser::subRecordMoved() {
    if (!sub_->table().Active() || (!sub_->movingToUsersRow() && !sub_->showsRecord())) {
        return;
    }
    widgets::guarded(services_, &window_, [this] { sub_->showRecord(); });
}

void IssueBrowser::settleMainRecord() {
    if (!main_->table().Active()) {
        return;
    }
    if (!main_->showsCurrentRecord()) {
        followMainRecord();
    }
    if (narrowingPending()) {
        narrowSubIssues();
    }
}

void IssueBrowser::settleSubRecord() {
    // The main side is left as it is: a sub-issue picked in the list of all
    // of them must not vanish under a narrowing the user did not ask for.
    if (narrowingPending()) {
        narrowSubIssues();
    }
    if (sub_->table().Active() && !sub_->showsCurrentRecord()) {
        sub_->showRecord();
    }
}

void IssueBrowser::openMainAttachment() {
    settleMainRecord();
    main_->openAttachment(services_);
}

void IssueBrowser::openSubAttachment() {
    settleSubRecord();
    sub_->openAttachment(services_);
}

void IssueBrowser::openMainLink() {
    settleMainRecord();
    main_->openLink(services_);
}

void IssueBrowser::openSubLink() {
    settleSubRecord();
    sub_->openLink(services_);
}

void IssueBrowser::mainPopupOpening() {
    if (main_->prepareMenu()) {
        // Opening the menu on a record turns on the Edit and Delete buttons as a click does, but
        // leaves the position and the detail lines alone.
        main_->enableRecordButtons();
    }
}

void IssueBrowser::subPopupOpening() {
    sub_->prepareMenu();
}

bool IssueBrowser::lowerPanelShown() const {
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // the window around it is not yet on screen.
    return !w_.subpanel->isHidden();
}

void IssueBrowser::hideUnhideSubTable() {
    // Worked out before the panel changes, so the panel and the setting get the same new state.
    const bool shown = !lowerPanelShown();
    w_.subpanel->setVisible(shown);
    settings_.writeBool(latin(keys::kPosition), latin(keys::kSubPanel), shown);
}

void IssueBrowser::showSubIssues() {
    hideUnhideSubTable();
    // The button stays off until mainCellClick() works out its state again.
    setEnabled(w_.subisbtn, false);
}

void IssueBrowser::showAllSubIssues() {
    if (sub_->table().Active()) {
        // The user's choice for the issue on show: a narrowing still waiting
        // for it is dropped, and a re-read that keeps it does not narrow.
        stopNarrowing();
        if (main_->table().Active() && main_->showsRecord()) {
            narrowedFor_ = shownMainIssue();
        }
        switchFilterOff(sub_->table());
    }
}

// ---- column filter --------------------------------------------------------------

void IssueBrowser::columnChoice() {
    if (search_ && main_->table().Active()) {
        search_->userSetsFilter();
    }
    columnFilter_->columnChoice();
}

void IssueBrowser::filter() {
    if (search_ && main_->table().Active()) {
        search_->userSetsFilter();
    }
    columnFilter_->filter();
}

void IssueBrowser::disableFilter() {
    if (search_ && main_->table().Active()) {
        search_->userSetsFilter();
    }
    columnFilter_->disableFilter();
}

void IssueBrowser::applyMainFilter(const QString& text) {
    if (search_) {
        search_->userSetsFilter();
    }
    applyFilter(main_->table(), codec_, text);
}

bool IssueBrowser::userMainFilterOn() const {
    return search_ ? search_->userFilter().filtered : main_->table().Filtered();
}

QString IssueBrowser::userMainFilterText() const {
    return search_ ? search_->userFilter().text : mainFilterText();
}

// ---- quick search ---------------------------------------------------------------

void IssueBrowser::setFindBar(FindBar& bar) {
    search_ = std::make_unique<IssueSearch>(bar, *main_, *sub_, codec_,
                                            widgets::errorDisplay(services_, &window_), this);
    // Anywhere in the window, also where a control of its own takes the key.
    auto* find = new QShortcut(QKeySequence::Find, &window_);
    connect(find, &QShortcut::activated, this,
            [this] { widgets::guarded(services_, &window_, [this] { search_->open(); }); });
}

QString IssueBrowser::mainFilterText() const {
    // Asked of the table itself, so a filter set by chooseProduct() is given as well as one set
    // through applyMainFilter().
    return filterText(main_->table(), codec_);
}

}  // namespace quorvel::browser
