#include "settings/status_page.h"

#include "browser/grid_cursor_link.h"
#include "browser/grid_focus_exit.h"
#include "browser/issue_table_settings.h"
#include "browser/table_filter.h"
#include "engine/table/dbf_table.h"
#include "settings/colour_column_delegate.h"
#include "settings/record_navigator.h"
#include "settings/status_table_model.h"
#include "store/colour_text.h"
#include "store/issue_schema.h"
#include "store/latin.h"
#include "store/program_folder.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "translation/column_titles.h"
#include "widgets/desktop_services.h"
#include "widgets/form_builder.h"
#include "widgets/guarded.h"

#include <QAbstractItemDelegate>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvel::settings {

namespace {

using store::latin;
namespace keys = store::keys;

constexpr char kFallbackColour[] = "clSilver";
constexpr int kNameField = store::status_table::NAME;
constexpr int kColourField = store::status_table::COLOR;

}  // namespace

StatusPage::StatusPage(engine::TDbfNtxTable& table, store::SettingsFile& settings,
                       widgets::DesktopServices& services, widgets::FailureSink report,
                       QWidget* parent)
    : QWidget(parent),
      table_(table),
      settings_(settings),
      services_(services),
      report_(std::move(report)),
      model_(std::make_unique<StatusTableModel>(table)) {
    setObjectName(QStringLiteral("set_status"));
    model_->setFailureHandler(report_);

    navigator_ = new RecordNavigator(*model_, services_, report_, this);
    grid_ = widgets::named(new QTableView(this), "statusgrid");
    grid_->setAccessibleName(QStringLiteral("Status"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The arrow keys move between the cells; Tab goes on to the next control,
    // as everywhere else in the dialog, and so does Ctrl+Tab.
    grid_->setTabKeyNavigation(false);
    browser::letCtrlTabLeaveGrid(*grid_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setMinimumSize(420, 260);
    grid_->horizontalHeader()->setStretchLastSection(true);
    link_ = new browser::GridCursorLink(*grid_, *model_, report_,
                                        browser::GridCursorLink::WholeModel{}, this);
    // Colours show as swatches, and a colour text that is no colour is
    // refused where it is typed.
    const auto tellRefusal = [this](const QString& refusal) {
        services_.showInformation(window(), QStringLiteral("Information"), refusal);
    };
    grid_->setItemDelegateForColumn(kColourField, new ColourColumnDelegate(tellRefusal, grid_));
    buildMenu();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(navigator_);
    layout->addWidget(grid_, 1);
}

StatusPage::~StatusPage() {
    // The grid and its link go before the model they show.
    grid_->setModel(nullptr);
    delete link_;
    link_ = nullptr;
    model_.reset();
}

void StatusPage::buildMenu() {
    menu_ = widgets::named(new QMenu(this), "statuspopup");
    colourCommand_ = widgets::menuEntry(menu_, "Opencolorschemeforselection1",
                                        QStringLiteral("Open color scheme for selection"));
    widgets::menuSeparator(menu_, "N1");
    closedCommand_ =
        widgets::menuEntry(menu_, "MakethisstatusasdefaultCLOSEDstatus1",
                           QStringLiteral("Make this status as default CLOSED status"));
    // Checked when the menu opens, and kept in step with the table, so that
    // the commands are never offered on an empty or closed table.
    connect(menu_, &QMenu::aboutToShow, this, &StatusPage::updateMenu);
    connect(model_.get(), &QAbstractItemModel::modelReset, this, &StatusPage::updateMenu);
    connect(model_.get(), &QAbstractItemModel::rowsInserted, this, &StatusPage::updateMenu);
    connect(model_.get(), &QAbstractItemModel::rowsRemoved, this, &StatusPage::updateMenu);
    connect(colourCommand_, &QAction::triggered, this,
            [this] { widgets::guarded(report_, [this] { chooseColour(); }); });
    connect(closedCommand_, &QAction::triggered, this,
            [this] { widgets::guarded(report_, [this] { makeClosed(); }); });
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(grid_->viewport()->mapToGlobal(at)); });
    updateMenu();
}

void StatusPage::setCodec(const store::TextCodec& codec) {
    codec_ = codec;
    model_->setCodec(codec_);
}

void StatusPage::openTable(const QString& programFolder) {
    table_.Close();
    const QString path = store::findIgnoringCase(store::withTrailingSeparator(programFolder),
                                                 latin(store::kStatusTableFile));
    if (!QFileInfo(path).isFile()) {
        return;  // the page stays empty
    }
    browser::configureIssueTable(table_, browser::systemShortDateFormat());
    table_.SetDBFFileName(QFile::encodeName(path).toStdString());
    table_.Open();
    table_.First();
    // The grid has its columns now; the language's titles for them follow.
    translation::translateColumnTitles(*grid_);
}

bool StatusPage::refusesTypedColour() {
    QWidget* editor = grid_->indexWidget(grid_->currentIndex());
    if (editor == nullptr) {
        return false;
    }
    const QString refusal = ColourColumnDelegate::refusalOfEditor(editor);
    if (refusal.isEmpty()) {
        return false;
    }
    services_.showInformation(window(), QStringLiteral("Information"), refusal);
    editor->setFocus();
    return true;
}

std::optional<StatusPage::Statuses> StatusPage::readStatuses() {
    if (!table_.Active()) {
        return std::nullopt;
    }
    commitGridEditor();
    Statuses statuses;
    // The grid is held back during the walk and catches up after it, also
    // when the walk fails.
    browser::ControlsDisabled held(table_);
    const bool hasColour = table_.FieldCount() > kColourField;
    for (table_.First(); !table_.Eof(); table_.Next()) {
        const QString name = statusText(kNameField);
        if (name.isEmpty()) {
            continue;
        }
        statuses.names.append(name);
        const QString colour = hasColour ? statusText(kColourField) : QString();
        if (!colour.isEmpty()) {
            statuses.colours.emplace_back(name, colour);
        }
    }
    return statuses;
}

void StatusPage::commitGridEditor() {
    // A cell still being typed in belongs to the pending edit that OK saves.
    QWidget* editor = grid_->indexWidget(grid_->currentIndex());
    if (editor != nullptr) {
        emit grid_->itemDelegate()->commitData(editor);
        emit grid_->itemDelegate()->closeEditor(editor);
    }
}

void StatusPage::updateMenu() {
    const bool usable = table_.Active() && model_->recordRowCount() > 0;
    colourCommand_->setEnabled(usable);
    closedCommand_->setEnabled(usable);
}

void StatusPage::chooseColour() {
    if (!table_.Active() || table_.RecNo() < 0) {
        return;
    }
    const QString stored =
        table_.FieldCount() > kColourField ? statusText(kColourField) : QString();
    const store::ColourValue initial =
        store::colourFromText(stored.isEmpty() ? latin(kFallbackColour) : stored);
    const QColor chosen =
        services_.pickColour(window(), store::qColorFromValue(initial, window()->palette()));
    if (!chosen.isValid() || !table_.Active() || table_.FieldCount() <= kColourField) {
        return;
    }
    const bool startedEdit = table_.State() == engine::TDataSetState::dsBrowse;
    try {
        table_.Edit();
        const QByteArray text =
            codec_.encode(store::textFromColour(store::valueFromQColor(chosen)));
        table_.SetEditText(kColourField, text.toStdString());
        table_.Post();
    } catch (...) {
        // The colour was never the user's typing: a refused write leaves the
        // record as the file holds it.
        if (startedEdit) {
            table_.Cancel();
        }
        throw;
    }
    table_.Refresh();
}

void StatusPage::makeClosed() {
    if (!table_.Active() || table_.RecNo() < 0) {
        return;
    }
    const QString name = statusText(kNameField);
    if (!name.isEmpty()) {
        settings_.writeString(latin(keys::kSettings), latin(keys::kClosed), name);
    }
}

QString StatusPage::statusText(int field) const {
    return codec_.decode(table_.GetEditText(field));
}

}  // namespace quorvel::settings
