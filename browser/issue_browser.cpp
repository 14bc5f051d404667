#include "browser/issue_browser.h"

#include "browser/distinct_field_texts.h"
#include "browser/filter_text.h"
#include "browser/grid_cursor_link.h"
#include "browser/issue_grid_look.h"
#include "browser/issue_table_model.h"
#include "browser/issue_table_settings.h"
#include "browser/last_used_path.h"
#include "browser/status_colour_delegate.h"
#include "browser/table_filter.h"
#include "browser/wheel_arrow_key_filter.h"
#include "store/attachment.h"
#include "store/desktop_services.h"
#include "store/issue_schema.h"
#include "store/program_folder.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>

#include <algorithm>
#include <exception>

namespace quorvel::browser {

namespace mt = store::main_table;
namespace st = store::sub_table;
namespace keys = store::keys;

namespace {

constexpr char kOpenDialogCaption[] = "Open";
constexpr char kMainLayoutFile[] = "maingrd.dat";
constexpr char kSubLayoutFile[] = "subgrd.dat";

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

void setEnabled(QAbstractButton* button, bool enabled) {
    if (button != nullptr) {
        button->setEnabled(enabled);
    }
}

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString captionOf(const QLabel* label, const char* untranslated) {
    return label != nullptr ? label->text() : latin(untranslated);
}

// One grid's context menu and what the state of its table allows in it.
void enableMenu(QAction* add, QAction* edit, QAction* remove, QAction* openAttachment,
                QAction* tableSetup, QAction* exportTable, bool open, bool current,
                bool attachmentExists) {
    add->setEnabled(open);
    edit->setEnabled(open && current);
    remove->setEnabled(open && current);
    openAttachment->setEnabled(open && current && attachmentExists);
    tableSetup->setEnabled(open);
    exportTable->setEnabled(open && current);
}

// Lets the grid model hand the records it re-reads to a gatherer for as long as
// the scope lasts.
class GatheringScope {
  public:
    GatheringScope(IssueTableModel& model, DistinctFieldTexts& gatherer) : model_(model) {
        model_.setGatherer(&gatherer);
    }
    ~GatheringScope() { model_.setGatherer(nullptr); }
    GatheringScope(const GatheringScope&) = delete;
    GatheringScope& operator=(const GatheringScope&) = delete;

  private:
    IssueTableModel& model_;
};

}  // namespace

QString mainTableDialogFilter() {
    // The pattern lists main tables only, whatever the letter case of the name.
    return QStringLiteral("Main dBASE File (*.dbf) ([Mm][Aa][Ii][Nn][Dd][Bb].[Dd][Bb][Ff])");
}

IssueBrowser::IssueBrowser(const BrowserWidgets& widgets, QString programFolder,
                           store::SettingsFile& settings, store::DesktopServices& services,
                           QObject* parent)
    : QObject(parent),
      w_(widgets),
      programFolder_(store::withTrailingSeparator(programFolder)),
      settings_(settings),
      services_(services),
      maindb_("maindb"),
      subdb_("subdb") {
    const std::string dateFormat = systemShortDateFormat();
    configureIssueTable(maindb_, dateFormat);
    configureIssueTable(subdb_, dateFormat);
    mainModel_ = std::make_unique<IssueTableModel>(maindb_, codec_,
                                                   RowColourFields{mt::STATUS, mt::REMINDERON});
    subModel_ = std::make_unique<IssueTableModel>(subdb_, codec_,
                                                  RowColourFields{st::STATUS, st::REMINDERON});
    delegate_ = new StatusColourDelegate(settings_, services_, this);
    configureIssueGrid(*w_.maingrid, true);
    configureIssueGrid(*w_.subgrid, false);
    showHandOverTitles(*w_.maingrid);
    w_.maingrid->setItemDelegate(delegate_);
    w_.subgrid->setItemDelegate(delegate_);
    mainLink_ = new GridCursorLink(*w_.maingrid, *mainModel_, this);
    subLink_ = new GridCursorLink(*w_.subgrid, *subModel_, this);
    if (QCoreApplication* application = QCoreApplication::instance()) {
        wheelFilter_ = new WheelArrowKeyFilter(this);
        application->installEventFilter(wheelFilter_);
    }
    connectWidgets();
}

IssueBrowser::~IssueBrowser() {
    // The grids may outlive the models.
    w_.maingrid->setModel(nullptr);
    w_.subgrid->setModel(nullptr);
}

void IssueBrowser::connectWidgets() {
    connect(w_.btn_open, &QAbstractButton::clicked, this, [this] { openDatabase(); });
    connect(w_.btn_subtable, &QAbstractButton::clicked, this, [this] { hideUnhideSubTable(); });
    connect(w_.lb_projects, &QListWidget::itemClicked, this, [this] { chooseProduct(); });
    connect(w_.fieldlist, &QComboBox::activated, this, [this] { columnChoice(); });
    connect(w_.filterbtn, &QAbstractButton::clicked, this, [this] { filter(); });
    connect(w_.PicButton1, &QAbstractButton::clicked, this, [this] { disableFilter(); });
    connect(w_.maingrid, &QAbstractItemView::clicked, this, [this] { mainCellClick(); });
    connect(w_.subgrid, &QAbstractItemView::clicked, this, [this] { subCellClick(); });
    connect(w_.maingrid, &QAbstractItemView::doubleClicked, this, [this] { mainDoubleClick(); });
    connect(w_.subgrid, &QAbstractItemView::doubleClicked, this, [this] { subDoubleClick(); });
    connect(w_.mainpopup, &QMenu::aboutToShow, this, [this] { mainPopupOpening(); });
    connect(w_.subpopup, &QMenu::aboutToShow, this, [this] { subPopupOpening(); });
    connect(w_.Openattachment1, &QAction::triggered, this, [this] { openMainAttachment(); });
    connect(w_.Openattachment2, &QAction::triggered, this, [this] { openSubAttachment(); });
    connect(w_.main_btn_attach, &QAbstractButton::clicked, this, [this] { openMainAttachment(); });
    connect(w_.sub_btn_attach, &QAbstractButton::clicked, this, [this] { openSubAttachment(); });
    connect(w_.main_btn_link, &QAbstractButton::clicked, this, [this] { openMainLink(); });
    connect(w_.sub_btn_link, &QAbstractButton::clicked, this, [this] { openSubLink(); });
    connect(w_.subisbtn, &QAbstractButton::clicked, this, [this] { showSubIssues(); });
    connect(w_.nofilterbtn, &QAbstractButton::clicked, this, [this] { showAllSubIssues(); });
}

void IssueBrowser::setDetailCaptions(QLabel* mainSubject, QLabel* mainDetails, QLabel* subSubject,
                                     QLabel* subDetails) {
    mainSubjectCaption_ = mainSubject;
    mainDetailsCaption_ = mainDetails;
    subSubjectCaption_ = subSubject;
    subDetailsCaption_ = subDetails;
}

void IssueBrowser::setEditCommands(Command mainEdit, Command subEdit) {
    mainEdit_ = std::move(mainEdit);
    subEdit_ = std::move(subEdit);
}

void IssueBrowser::setLayoutLoader(LayoutLoader loader) {
    layoutLoader_ = std::move(loader);
}

// ---- opening ------------------------------------------------------------------

void IssueBrowser::openDatabase() {
    const QString path = services_.openFileName(w_.window, latin(kOpenDialogCaption),
                                                programFolder_, mainTableDialogFilter());
    if (path.isEmpty()) {
        return;
    }
    closeDatabase();
    openMainTable(path);
    settings_.writeString(latin(keys::kDatabase), latin(keys::kLastUsed),
                          lastUsedValueFor(programFolder_, path));
    finishOpening(path, SubIssuesShown::All);
}

void IssueBrowser::reopenDatabase(const QString& mainTablePath) {
    closeDatabase();
    openMainTable(mainTablePath);
    finishOpening(mainTablePath, SubIssuesShown::None);
}

void IssueBrowser::closeDatabase() {
    // Both tables close even when the first one reports a failure.
    std::exception_ptr failure;
    try {
        closeMainTable();
    } catch (...) {
        failure = std::current_exception();
    }
    closeSubTable();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void IssueBrowser::closeMainTable() {
    if (!maindb_.Active()) {
        return;
    }
    // A refresh that fails must not keep the old database open, nor its
    // products and details on show: the table closes and the controls empty
    // before the failure goes on.
    std::exception_ptr refreshFailure;
    try {
        maindb_.Refresh();
    } catch (...) {
        refreshFailure = std::current_exception();
    }
    maindb_.Close();
    w_.main_disp->clear();
    w_.lb_projects->clear();
    setEnabled(w_.main_btn_add, false);
    setEnabled(w_.main_btn_edit, false);
    setEnabled(w_.main_btn_delete, false);
    w_.mainPosition->clear();
    switchFilterOff(maindb_);
    w_.dblocation->clear();
    if (refreshFailure) {
        std::rethrow_exception(refreshFailure);
    }
}

void IssueBrowser::closeSubTable() {
    if (!subdb_.Active()) {
        return;
    }
    std::exception_ptr refreshFailure;
    try {
        subdb_.Refresh();
    } catch (...) {
        refreshFailure = std::current_exception();
    }
    subdb_.Close();
    w_.sub_disp->clear();
    setEnabled(w_.sub_btn_add, false);
    setEnabled(w_.sub_btn_edit, false);
    setEnabled(w_.sub_btn_delete, false);
    w_.subPosition->clear();
    switchFilterOff(subdb_);
    w_.subdblocation->clear();
    if (refreshFailure) {
        std::rethrow_exception(refreshFailure);
    }
}

void IssueBrowser::openMainTable(const QString& path) {
    codec_ = store::TextCodec(settings_.readString(latin(keys::kSettings), latin(keys::kCodePage),
                                                   latin(keys::kCodePageDefault)));
    mainModel_->setCodec(codec_);
    subModel_->setCodec(codec_);
    maindb_.SetDBFFileName(localPath(path));
    // The grid reads every record at the opening; the product list that
    // follows takes its products from that pass instead of one of its own.
    gathered_ = std::make_unique<DistinctFieldTexts>(mt::PRODUCT, codec_);
    {
        GatheringScope gathering(*mainModel_, *gathered_);
        maindb_.Open();
    }
    w_.dblocation->setText(path);
}

void IssueBrowser::finishOpening(const QString& mainTablePath, SubIssuesShown subIssues) {
    setEnabled(w_.main_btn_add, true);
    setEnabled(w_.main_btn_edit, false);
    setEnabled(w_.main_btn_delete, false);
    const QString subPath = subTablePathBeside(mainTablePath);
    if (!subPath.isEmpty()) {
        subdb_.SetDBFFileName(localPath(subPath));
        subdb_.Open();
        if (subIssues == SubIssuesShown::None) {
            applyFilter(subdb_, codec_, latin(kStartupSubIssuesFilter));
        }
        setEnabled(w_.sub_btn_add, true);
        setEnabled(w_.sub_btn_edit, false);
        setEnabled(w_.sub_btn_delete, false);
        w_.subdblocation->setText(subPath);
    }
    loadColumnLayouts();
    fillProductList();
}

void IssueBrowser::loadColumnLayouts() {
    // The layout files belong to the program folder, so every database is shown
    // with the same columns. Until a layout reader is set, the grids show every
    // field in table order.
    if (!layoutLoader_) {
        return;
    }
    const std::pair<QTableView*, const char*> layouts[] = {{w_.maingrid, kMainLayoutFile},
                                                           {w_.subgrid, kSubLayoutFile}};
    for (const auto& [grid, name] : layouts) {
        const QString file = store::findIgnoringCase(programFolder_, latin(name));
        if (QFileInfo(file).isFile()) {
            layoutLoader_(*grid, file);
        }
    }
}

void IssueBrowser::fillProductList() {
    if (!maindb_.Active()) {
        return;
    }
    w_.lb_projects->clear();
    w_.lb_projects->addItems(distinctFieldTexts(maindb_, mt::PRODUCT, codec_, gathered_.get()));
    gathered_.reset();
}

void IssueBrowser::chooseProduct() {
    if (!maindb_.Active()) {
        return;
    }
    const QString product = selectedProduct();
    if (product.isNull()) {
        return;
    }
    w_.filtervalue->setEditText(QString());
    applyFilter(maindb_, codec_, productFilter(product));
    w_.maingrid->setFocus();
}

QString IssueBrowser::selectedProduct() const {
    const QList<QListWidgetItem*> selected = w_.lb_projects->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// ---- issue views ------------------------------------------------------------------

bool IssueBrowser::hasCurrentRecord(engine::TDbfTable& table) const {
    return table.Active() && table.RecNo() > 0;
}

QString IssueBrowser::fieldText(engine::TDbfTable& table, int field) const {
    if (!hasCurrentRecord(table)) {
        return QString();
    }
    return codec_.decode(table.GetEditText(field));
}

QString IssueBrowser::recordPosition(engine::TDbfTable& table) const {
    return QStringLiteral("%1 / %2").arg(table.RecNo()).arg(table.RecordCount());
}

void IssueBrowser::setAttachmentButtons(const QString& attachment, QAbstractButton* attach,
                                        QAbstractButton* link) {
    if (attachment.isEmpty()) {
        setEnabled(attach, false);
        setEnabled(link, false);
        return;
    }
    setEnabled(attach, store::attachmentFileExists(programFolder_, attachment));
    setEnabled(link, store::isWebLink(attachment));
}

void IssueBrowser::fillDetailLines(engine::TDbfTable& table, int subjectField, int detailsField,
                                   const QLabel* subjectLabel, const QLabel* detailsLabel,
                                   QListWidget* lines) {
    lines->clear();
    lines->addItem(captionOf(subjectLabel, "Subject") + QStringLiteral(": ") +
                   fieldText(table, subjectField));
    lines->addItem(captionOf(detailsLabel, "Details") + QStringLiteral(": ") +
                   fieldText(table, detailsField));
}

void IssueBrowser::mainCellClick() {
    if (!maindb_.Active()) {
        return;
    }
    if (hasCurrentRecord(maindb_)) {
        setEnabled(w_.main_btn_edit, true);
        setEnabled(w_.main_btn_delete, true);
        w_.mainPosition->setText(recordPosition(maindb_));
        fillDetailLines(maindb_, mt::SUBJECT, mt::DETAILS, mainSubjectCaption_, mainDetailsCaption_,
                        w_.main_disp);
    }
    setAttachmentButtons(fieldText(maindb_, mt::ATTACHMENT), w_.main_btn_attach, w_.main_btn_link);
    if (subdb_.Active()) {
        applyFilter(subdb_, codec_, subIssuesFilter(fieldText(maindb_, mt::ISSUEID)));
        w_.sub_disp->clear();
        setEnabled(w_.sub_btn_edit, false);
        setEnabled(w_.sub_btn_delete, false);
        setEnabled(w_.sub_btn_attach, false);
        setEnabled(w_.sub_btn_link, false);
        subdb_.First();
        setEnabled(w_.subisbtn, hasCurrentRecord(subdb_) && !lowerPanelShown());
    } else {
        setEnabled(w_.subisbtn, false);
    }
}

void IssueBrowser::subCellClick() {
    if (!hasCurrentRecord(subdb_)) {
        return;
    }
    setEnabled(w_.sub_btn_edit, true);
    setEnabled(w_.sub_btn_delete, true);
    fillDetailLines(subdb_, st::SUBJECT, st::DETAILS, subSubjectCaption_, subDetailsCaption_,
                    w_.sub_disp);
    w_.subPosition->setText(recordPosition(subdb_));
    setAttachmentButtons(fieldText(subdb_, st::ATTACHMENT), w_.sub_btn_attach, w_.sub_btn_link);
}

void IssueBrowser::mainPopupOpening() {
    const bool open = maindb_.Active();
    const bool current = hasCurrentRecord(maindb_);
    const bool attachment =
        current && store::attachmentFileExists(programFolder_, fieldText(maindb_, mt::ATTACHMENT));
    enableMenu(w_.Add1, w_.Edit1, w_.Delete1, w_.Openattachment1, w_.TableSetup1, w_.Export1, open,
               current, attachment);
    if (current) {
        setEnabled(w_.main_btn_edit, true);
        setEnabled(w_.main_btn_delete, true);
    }
}

void IssueBrowser::subPopupOpening() {
    const bool open = subdb_.Active();
    const bool current = hasCurrentRecord(subdb_);
    const bool attachment =
        current && store::attachmentFileExists(programFolder_, fieldText(subdb_, st::ATTACHMENT));
    enableMenu(w_.Add2, w_.Edit2, w_.Delete2, w_.Openattachment2, w_.TableSetup2, w_.Export2, open,
               current, attachment);
}

void IssueBrowser::openAttachmentOf(engine::TDbfTable& table, int attachmentField) {
    const QString value = fieldText(table, attachmentField);
    // Tested again at each use: the file may have gone since the click.
    if (store::attachmentFileExists(programFolder_, value)) {
        services_.openFile(store::attachmentFilePath(programFolder_, value));
    }
}

void IssueBrowser::openLinkOf(engine::TDbfTable& table, int attachmentField) {
    if (!hasCurrentRecord(table)) {
        return;
    }
    services_.openUrl(fieldText(table, attachmentField));
}

void IssueBrowser::openMainAttachment() {
    openAttachmentOf(maindb_, mt::ATTACHMENT);
}

void IssueBrowser::openSubAttachment() {
    openAttachmentOf(subdb_, st::ATTACHMENT);
}

void IssueBrowser::openMainLink() {
    openLinkOf(maindb_, mt::ATTACHMENT);
}

void IssueBrowser::openSubLink() {
    openLinkOf(subdb_, st::ATTACHMENT);
}

void IssueBrowser::mainDoubleClick() {
    if (hasCurrentRecord(maindb_) && mainEdit_) {
        mainEdit_();
    }
}

void IssueBrowser::subDoubleClick() {
    if (hasCurrentRecord(subdb_) && subEdit_) {
        subEdit_();
    }
}

bool IssueBrowser::lowerPanelShown() const {
    return !w_.subpanel->isHidden();
}

void IssueBrowser::hideUnhideSubTable() {
    const bool shown = !lowerPanelShown();
    w_.subpanel->setVisible(shown);
    settings_.writeBool(latin(keys::kPosition), latin(keys::kSubPanel), shown);
}

void IssueBrowser::showSubIssues() {
    hideUnhideSubTable();
    setEnabled(w_.subisbtn, false);
}

void IssueBrowser::showAllSubIssues() {
    if (subdb_.Active()) {
        switchFilterOff(subdb_);
    }
}

// ---- column filter --------------------------------------------------------------

void IssueBrowser::columnChoice() {
    if (!maindb_.Active()) {
        return;
    }
    w_.filtervalue->clear();
    w_.filtervalue->setEditText(QString());
    const QString product = selectedProduct();
    const QByteArray column = codec_.encode(w_.fieldlist->currentText());
    const std::string_view columnName(column.constData(), static_cast<size_t>(column.size()));
    // When the filter change makes the grid read its rows again, the values
    // are gathered in that pass. A name the table lacks gathers nothing and
    // fails below, after the filter change, as the walk would.
    gathered_ = std::make_unique<DistinctFieldTexts>(maindb_.FindFieldIndex(columnName), codec_);
    {
        GatheringScope gathering(*mainModel_, *gathered_);
        if (product.isNull()) {
            switchFilterOff(maindb_);
        } else {
            applyFilter(maindb_, codec_, productFilter(product));
        }
    }
    const int field = maindb_.FieldByName(columnName);
    QStringList values = distinctFieldTexts(maindb_, field, codec_, gathered_.get());
    gathered_.reset();
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    w_.filtervalue->addItems(values);
    w_.filtervalue->setEditText(QString());
}

void IssueBrowser::filter() {
    const QString column = w_.fieldlist->currentText();
    const QString value = w_.filtervalue->currentText();
    if (!maindb_.Active() || column.isEmpty() || value.isEmpty()) {
        return;
    }
    const QString product = selectedProduct();
    applyMainFilter(product.isNull() ? columnFilter(column, value)
                                     : productColumnFilter(product, column, value));
}

void IssueBrowser::disableFilter() {
    if (!maindb_.Active()) {
        return;
    }
    w_.filtervalue->setEditText(QString());
    gathered_ = std::make_unique<DistinctFieldTexts>(mt::PRODUCT, codec_);
    {
        GatheringScope gathering(*mainModel_, *gathered_);
        switchFilterOff(maindb_);
    }
    w_.lb_projects->clearSelection();
    w_.lb_projects->setCurrentRow(-1);
    fillProductList();
}

void IssueBrowser::applyMainFilter(const QString& text) {
    applyFilter(maindb_, codec_, text);
}

QString IssueBrowser::mainFilterText() const {
    return filterText(maindb_, codec_);
}

}  // namespace quorvel::browser
