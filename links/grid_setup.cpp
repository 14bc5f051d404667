#include "links/grid_setup.h"

#include "links/column_layout_file.h"
#include "links/grid_columns.h"
#include "links/tsetdbgriddialog.h"
#include "store/plain_tool_tip.h"
#include "store/program_folder.h"
#include "store/program_texts.h"
#include "translation/following_texts.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QStatusBar>
#include <QTableView>

#include <utility>

namespace quorvel::links {

namespace {

QString layoutPath(const QString& programFolder, const char* fileName) {
    return store::findIgnoringCase(programFolder, QString::fromLatin1(fileName));
}

TSetDBGridDialog::Grid dialogGrid(const GridColumns& columns) {
    TSetDBGridDialog::Grid grid;
    grid.shown = columns.currentLayout();
    for (const QString& field : columns.fieldNames()) {
        if (indexOfField(grid.shown, field) < 0) {
            grid.otherFields << field;
        }
    }
    grid.characterWidth = columns.characterWidth();
    grid.defaultWidth = columns.defaultWidth();
    grid.titleFont = columns.grid().horizontalHeader()->font();
    const QStringList fields = columns.fieldNames();
    const QAbstractItemModel* titles = columns.grid().horizontalHeader()->model();
    for (int column = 0; titles != nullptr && column < fields.size(); ++column) {
        grid.shownTitles.insert(fields.at(column),
                                titles->headerData(column, Qt::Horizontal).toString());
    }
    grid.cellFont = columns.grid().font();
    return grid;
}

}  // namespace

QString passedOverMessage(const QStringList& entries) {
    if (entries.isEmpty()) {
        return {};
    }
    return store::shownText(store::texts::kLayoutPassedOver)
        .arg(entries.join(QStringLiteral("; ")));
}

GridSetup::GridSetup(QWidget& window, QStatusBar& statusBar, Grid maingrid, Grid subgrid,
                     QString programFolder, widgets::DesktopServices& services, QObject* parent)
    : QObject(parent),
      window_(window),
      main_(std::make_unique<GridColumns>(*maingrid.view, *maingrid.model)),
      sub_(std::make_unique<GridColumns>(*subgrid.view, *subgrid.model)),
      programFolder_(store::withTrailingSeparator(programFolder)),
      services_(services),
      runDialog_([](TSetDBGridDialog& dialog) { return dialog.exec() == QDialog::Accepted; }) {
    message_ = translation::addStatusMessage(statusBar, "sb_layoutmessage",
                                             store::texts::kLayoutMessageName);
}

GridSetup::~GridSetup() = default;

void GridSetup::setUpMainGrid() {
    setUp(*main_, kMainLayoutFile);
}

void GridSetup::setUpSubGrid() {
    setUp(*sub_, kSubLayoutFile);
}

void GridSetup::setUp(GridColumns& columns, const char* fileName) {
    if (!columns.tableOpen()) {
        return;
    }
    TSetDBGridDialog dialog(services_, &window_);
    dialog.setGrid(dialogGrid(columns));
    if (!runDialog_(dialog)) {
        return;
    }
    const ColumnLayout layout = dialog.layout();
    if (layout.isEmpty()) {
        return;
    }
    columns.apply(layout);
    save(columns, fileName);
    passedOverFiles_.removeAll(&columns);
}

void GridSetup::save(GridColumns& columns, const char* fileName) {
    writeLayoutFile(layoutPath(programFolder_, fileName), columns.currentLayout());
}

bool GridSetup::keepsPassedOverFile(const GridColumns& columns, const char* fileName) const {
    // A file the user has taken away meanwhile holds nothing to keep.
    return passedOverFiles_.contains(&columns) &&
           QFileInfo::exists(layoutPath(programFolder_, fileName));
}

void GridSetup::saveLayouts() {
    const std::pair<GridColumns*, const char*> grids[] = {{main_.get(), kMainLayoutFile},
                                                          {sub_.get(), kSubLayoutFile}};
    for (const auto& [columns, fileName] : grids) {
        if (columns->tableOpen() && columns->isSetUp() &&
            !keepsPassedOverFile(*columns, fileName)) {
            save(*columns, fileName);
        }
    }
}

// Grids are matched by address; null means the view is neither of the two, and loadLayout then
// does nothing.
GridColumns* GridSetup::columnsOf(const QTableView& grid) {
    if (&grid == &main_->grid()) {
        return main_.get();
    }
    if (&grid == &sub_->grid()) {
        return sub_.get();
    }
    return nullptr;
}

void GridSetup::loadLayout(QTableView& grid, const QString& layoutFile) {
    GridColumns* columns = columnsOf(grid);
    // Without its table the grid has no fields to check the layout against;
    // the opening of the table loads it.
    if (columns == nullptr || !columns->tableOpen()) {
        return;
    }
    // The loads of one opening come one after the other; their report goes
    // out once, after them.
    if (!reportPending_) {
        reportPending_ = true;
        passedOver_.clear();
        QMetaObject::invokeMethod(this, &GridSetup::showLoadReport, Qt::QueuedConnection);
    }
    passedOverFiles_.removeAll(columns);
    try {
        columns->apply(readLayoutFile(layoutFile));
    } catch (const std::exception& failure) {
        passedOverFiles_.append(columns);
        columns->showDefaultColumns();
        passedOver_ << QFileInfo(layoutFile).fileName() + QStringLiteral(": ") +
                           QString::fromUtf8(failure.what());
    }
}

void GridSetup::showLoadReport() {
    reportPending_ = false;
    const QString text = passedOverMessage(passedOver_);
    message_->setText(text);
    message_->setToolTip(store::plainToolTip(text));
    message_->setVisible(!text.isEmpty());
}

QString GridSetup::statusMessage() const {
    return message_->text();
}

}  // namespace quorvel::links
