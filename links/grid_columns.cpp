#include "links/grid_columns.h"

#include "browser/column_look.h"
#include "browser/issue_table_model.h"
#include "engine/table/dbf_table.h"
#include "links/column_layout_file.h"
#include "links/column_style.h"
#include "translation/column_titles.h"

#include <QBrush>
#include <QEvent>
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
    // apply uses the result as an index without testing it, so checkLayoutFields must have run
    // first.
    return -1;
}

// An invalid colour becomes an empty QVariant, the usual way for a model to say it has no colour
// of its own.
QVariant brushOf(store::ColourValue value, const QPalette& palette) {
    const QColor colour = store::qColorFromValue(value, palette);
    return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
}

// The title the user gave a column in Table Setup; empty for none. A layout
// written from default columns names each by its field, which is no title of
// the user's: such a column takes the language's title.
QString usersCaption(const ColumnSetting& setting, const QString& tableField) {
    const QString& caption = setting.titleCaption;
    return caption == tableField || caption == setting.field ? QString() : caption;
}

// What one shown column looks like, worked out once when the layout is
// applied, since the grid asks for it at every painted cell.
struct ColumnRoles {
    QString caption;  // the user's title; empty: the language's or the field's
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
    // Indexed by field position, not by place on screen; fields outside the layout have no value.
    explicit LayoutColumnLook(std::vector<std::optional<ColumnRoles>> columns)
        : columns_(std::move(columns)) {}

    QVariant titleData(int field, int role) const override {
        const ColumnRoles* column = at(field);
        if (column == nullptr) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
                return column->caption.isEmpty() ? QVariant() : QVariant(column->caption);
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

    // Has no answer for the display role, so a layout affects how a cell looks and not what it
    // says.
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
        // The bounds are tested before the element is accessed. Null stands for a field without a
        // look, and both callers turn it into an empty QVariant.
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
    connect(&model_, &QAbstractItemModel::modelReset, this, &GridColumns::titleNewColumns);
    QHeaderView* header = grid_.horizontalHeader();
    // The program sizes columns too (a layout, a language file); only a
    // resize between a press and a release on the title row is the user's.
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (userSizing_ && tableOpen()) {
            setUp_ = true;
        }
    });
}

bool GridColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_.horizontalHeader()->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                userSizing_ = true;
                break;
            case QEvent::MouseButtonRelease:
                // The title row resizes while the mouse moves, not at the
                // release.
                userSizing_ = false;
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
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
    if (model_.columnCount() != 0) {
        return;
    }
    setUp_ = false;
    if (!settings_.isEmpty()) {
        settings_.clear();
        model_.setColumnLook(nullptr);
    }
}

void GridColumns::titleNewColumns() {
    // A new filter re-reads the rows of the same fields, whose titles stay.
    const QStringList fields = fieldNames();
    if (fields == titledFields_) {
        return;
    }
    titledFields_ = fields;
    translation::translateColumnTitles(grid_);
}

ColumnSetting GridColumns::shownDefaultSetting(const QString& field) const {
    // The titles of columns without a look of their own stand as the title
    // row places them, which need not be left: a layout saved from them must
    // show them the same way when it is read back.
    ColumnSetting setting = defaultColumnSetting(field);
    setting.titleAlignment = columnAlignment(grid_.horizontalHeader()->defaultAlignment());
    return setting;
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
                                    : shownDefaultSetting(fields.at(logical));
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
            usersCaption(setting, fields.at(logical)),  qtAlignment(setting.titleAlignment),
            fontFromLook(setting.titleFont, titleBase), brushOf(setting.titleColour, palette),
            brushOf(setting.titleFont.colour, palette), qtAlignment(setting.cellAlignment),
            fontFromLook(setting.cellFont, cellBase),   brushOf(setting.cellColour, palette),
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
    setUp_ = true;
    translation::translateColumnTitles(grid_);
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
    setUp_ = false;
    translation::translateColumnTitles(grid_);
}

int GridColumns::characterWidth() const {
    // At least 1, so a width can be divided by it.
    return std::max(1, QFontMetrics(grid_.font()).averageCharWidth());
}

int GridColumns::defaultWidth() const {
    return grid_.horizontalHeader()->defaultSectionSize();
}

}  // namespace quorvel::links
