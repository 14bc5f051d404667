#include "links/grid_columns.h"

#include "browser/column_look.h"
#include "browser/issue_table_model.h"
#include "engine/dbf_table.h"
#include "links/column_layout_file.h"
#include "links/column_style.h"

#include <QBrush>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace quorvel::links {

namespace {

// The layout's fields have been checked against the table: each is found.
int fieldPosition(const QStringList& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QVariant brushOf(store::ColourValue value, const QPalette& palette) {
    const QColor colour = store::qColorFromValue(value, palette);
    return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
}

// What one shown column looks like, worked out once when the layout is
// applied, since the grid asks for it at every painted cell.
struct ColumnRoles {
    QString caption;
    Qt::Alignment titleAlignment;
    QFont titleFont;
    QVariant titleBackground;
    QVariant titleText;
    Qt::Alignment cellAlignment;
    QFont cellFont;
    QVariant cellBackground;
    QVariant cellText;
};

}  // namespace

class LayoutColumnLook : public browser::ColumnLook {
  public:
    explicit LayoutColumnLook(std::vector<std::optional<ColumnRoles>> columns)
        : columns_(std::move(columns)) {}

    QVariant titleData(int field, int role) const override {
        const ColumnRoles* column = at(field);
        if (column == nullptr) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
                return column->caption;
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(column->titleAlignment);
            case Qt::FontRole:
                return column->titleFont;
            case Qt::BackgroundRole:
                return column->titleBackground;
            case Qt::ForegroundRole:
                return column->titleText;
            default:
                return {};
        }
    }

    QVariant cellData(int field, int role) const override {
        const ColumnRoles* column = at(field);
        if (column == nullptr) {
            return {};
        }
        switch (role) {
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(column->cellAlignment);
            case Qt::FontRole:
                return column->cellFont;
            case Qt::BackgroundRole:
                return column->cellBackground;
            case Qt::ForegroundRole:
                return column->cellText;
            default:
                return {};
        }
    }

  private:
    const ColumnRoles* at(int field) const {
        if (field < 0 || static_cast<size_t>(field) >= columns_.size() || !columns_[field]) {
            return nullptr;
        }
        return &*columns_[field];
    }

    std::vector<std::optional<ColumnRoles>> columns_;
};

GridColumns::GridColumns(QTableView& grid, browser::IssueTableModel& model, QObject* parent)
    : QObject(parent), grid_(grid), model_(model) {
    connect(&model_, &QAbstractItemModel::modelReset, this, &GridColumns::forgetLayoutWhenClosed);
}

GridColumns::~GridColumns() = default;

bool GridColumns::tableOpen() const {
    return model_.table().Active();
}

QStringList GridColumns::fieldNames() const {
    QStringList names;
    engine::TDbfTable& table = model_.table();
    if (!table.Active()) {
        return names;
    }
    for (int i = 0; i < table.FieldCount(); ++i) {
        names << QString::fromStdString(table.Fields(i).Name);
    }
    return names;
}

void GridColumns::forgetLayoutWhenClosed() {
    if (model_.columnCount() == 0 && !settings_.isEmpty()) {
        settings_.clear();
        model_.setColumnLook(nullptr);
    }
}

ColumnLayout GridColumns::currentLayout() const {
    const QStringList fields = fieldNames();
    const QHeaderView* header = grid_.horizontalHeader();
    ColumnLayout layout;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= fields.size() || header->isSectionHidden(logical)) {
            continue;
        }
        ColumnSetting setting = logical < settings_.size() && settings_.at(logical)
                                    ? *settings_.at(logical)
                                    : defaultColumnSetting(fields.at(logical));
        setting.field = fields.at(logical);
        setting.width = header->sectionSize(logical);
        layout.append(std::move(setting));
    }
    return layout;
}

void GridColumns::apply(const ColumnLayout& layout) {
    if (layout.isEmpty()) {
        showDefaultColumns();
        return;
    }
    const QStringList fields = fieldNames();
    checkLayoutFields(
        layout, fields,
        QFileInfo(QFile::decodeName(model_.table().DBFFileName().c_str())).fileName());
    QHeaderView* header = grid_.horizontalHeader();
    const QPalette palette = grid_.palette();
    const QFont titleBase = header->font();
    const QFont cellBase = grid_.font();

    QList<std::optional<ColumnSetting>> settings(fields.size());
    std::vector<std::optional<ColumnRoles>> roles(static_cast<size_t>(fields.size()));
    std::vector<bool> shown(static_cast<size_t>(fields.size()), false);
    int visual = 0;
    for (const ColumnSetting& setting : layout) {
        const int logical = fieldPosition(fields, setting.field);
        settings[logical] = setting;
        settings[logical]->field = fields.at(logical);
        roles[static_cast<size_t>(logical)] = ColumnRoles{
            setting.titleCaption.isEmpty() ? fields.at(logical) : setting.titleCaption,
            qtAlignment(setting.titleAlignment),
            fontFromLook(setting.titleFont, titleBase),
            brushOf(setting.titleColour, palette),
            brushOf(setting.titleFont.colour, palette),
            qtAlignment(setting.cellAlignment),
            fontFromLook(setting.cellFont, cellBase),
            brushOf(setting.cellColour, palette),
            brushOf(setting.cellFont.colour, palette),
        };
        shown[static_cast<size_t>(logical)] = true;
        header->moveSection(header->visualIndex(logical), visual++);
        header->setSectionHidden(logical, false);
        header->resizeSection(logical, setting.width > 0 ? setting.width : defaultWidth());
    }
    // The fields left out keep their field order behind the shown ones.
    for (int logical = 0; logical < fields.size(); ++logical) {
        if (!shown[static_cast<size_t>(logical)]) {
            header->moveSection(header->visualIndex(logical), visual++);
            header->setSectionHidden(logical, true);
        }
    }
    settings_ = std::move(settings);
    model_.setColumnLook(std::make_shared<LayoutColumnLook>(std::move(roles)));
}

void GridColumns::showDefaultColumns() {
    QHeaderView* header = grid_.horizontalHeader();
    for (int logical = 0; logical < header->count(); ++logical) {
        header->moveSection(header->visualIndex(logical), logical);
        header->setSectionHidden(logical, false);
        header->resizeSection(logical, defaultWidth());
    }
    settings_.clear();
    model_.setColumnLook(nullptr);
}

int GridColumns::characterWidth() const {
    return std::max(1, QFontMetrics(grid_.font()).averageCharWidth());
}

int GridColumns::defaultWidth() const {
    return grid_.horizontalHeader()->defaultSectionSize();
}

}  // namespace quorvel::links
