#include "links/tsetdbgriddialog.h"

#include "links/column_style.h"
#include "store/program_texts.h"
#include "widgets/desktop_services.h"
#include "widgets/form_builder.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using namespace quorvel;
using links::ColumnAlignment;
using links::ColumnSetting;
using store::shownText;
using widgets::named;
namespace texts = store::texts;

namespace {

constexpr int kFieldRole = Qt::UserRole;
constexpr int kMaxCharacters = 1000;
const ColumnAlignment kAlignments[] = {ColumnAlignment::Left, ColumnAlignment::Right,
                                       ColumnAlignment::Center};
// The words the lists show for them, in the same order.
const store::ProgramText* const kAlignmentTexts[] = {&texts::kAlignLeft, &texts::kAlignRight,
                                                     &texts::kAlignCenter};

QPushButton* button(const char* name, const store::ProgramText& caption, QWidget* parent,
                    const store::ProgramText* accessibleName = nullptr) {
    auto* b = named(new QPushButton(shownText(caption), parent), name);
    if (accessibleName != nullptr) {
        b->setAccessibleName(shownText(*accessibleName));
    }
    return b;
}

// A control named for screen readers by its label's caption, without the
// shortcut's marker and the colon.
QString spokenName(QString caption) {
    caption.remove(u'&');
    caption = caption.trimmed();
    if (caption.endsWith(u':')) {
        caption.chop(1);
    }
    return caption.trimmed();
}

QComboBox* alignmentBox(const char* name, QWidget* parent) {
    auto* box = named(new QComboBox(parent), name);
    for (const store::ProgramText* text : kAlignmentTexts) {
        box->addItem(shownText(*text));
    }
    return box;
}

// The reverse of kAlignments: Center gives 2. A value missing from the table falls back to 0,
// Left.
int alignmentIndex(ColumnAlignment alignment) {
    for (int i = 0; i < 3; ++i) {
        if (kAlignments[i] == alignment) {
            return i;
        }
    }
    return 0;
}

// A label whose shortcut moves to `buddy`.
QLabel* label(const char* name, const store::ProgramText& caption, QWidget* buddy,
              QWidget* parent) {
    auto* l = named(new QLabel(shownText(caption), parent), name);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

TSetDBGridDialog::TSetDBGridDialog(widgets::DesktopServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("SetDBGridDialog"));
    setWindowTitle(shownText(texts::kGridSetupCaption));
    setModal(true);
    buildControls();
    connectControls();
    updateButtons();
}

void TSetDBGridDialog::buildControls() {
    lv_fields = named(new QListWidget(this), "lv_fields");
    auto* fieldsLabel = label("lbl_fields", texts::kGridFields, lv_fields, this);
    lv_fields->setAccessibleName(spokenName(fieldsLabel->text()));
    lv_fields->setDragDropMode(QAbstractItemView::InternalMove);
    lv_fields->setDefaultDropAction(Qt::MoveAction);
    lv_fields->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_fields->setContextMenuPolicy(Qt::CustomContextMenu);
    fieldsmenu = named(new QMenu(this), "fieldsmenu");
    SelectAll1 = widgets::menuEntry(fieldsmenu, "SelectAll1", shownText(texts::kGridSelectAll));
    UnselectAll1 =
        widgets::menuEntry(fieldsmenu, "UnselectAll1", shownText(texts::kGridUnselectAll));
    InvertSelection1 =
        widgets::menuEntry(fieldsmenu, "InvertSelection1", shownText(texts::kGridInvertSelection));
    // The context menu's entries also answer their keys while the list has the focus.
    SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    InvertSelection1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction* action : {SelectAll1, UnselectAll1, InvertSelection1}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        lv_fields->addAction(action);
    }
    btn_up = button("btn_up", texts::kGridMoveUp, this);
    btn_down = button("btn_down", texts::kGridMoveDown, this);

    titlegroup = named(new QGroupBox(shownText(texts::kGridTitleGroup), this), "titlegroup");
    ed_caption = named(new QLineEdit(titlegroup), "ed_caption");
    cb_titlealign = alignmentBox("cb_titlealign", titlegroup);
    btn_titlecolor = button("btn_titlecolor", texts::kGridTitleBackground, titlegroup,
                            &texts::kGridTitleBackgroundName);
    btn_titlefont =
        button("btn_titlefont", texts::kGridTitleFont, titlegroup, &texts::kGridTitleFontName);
    btn_titlefontcolor = button("btn_titlefontcolor", texts::kGridTitleTextColour, titlegroup,
                                &texts::kGridTitleTextColourName);
    lbl_titlesample = named(new QLabel(titlegroup), "lbl_titlesample");
    // The sample shows a caption of the layout file as written, never as markup.
    lbl_titlesample->setTextFormat(Qt::PlainText);
    lbl_titlesample->setAutoFillBackground(true);
    lbl_titlesample->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* titleForm = new QFormLayout(titlegroup);
    auto* captionLabel = label("lbl_caption", texts::kGridCaption, ed_caption, titlegroup);
    titleForm->addRow(captionLabel, ed_caption);
    titleForm->addRow(
        label("lbl_titlealign", texts::kGridTitleAlignment, cb_titlealign, titlegroup),
        cb_titlealign);
    auto* titleButtons = new QHBoxLayout;
    titleButtons->addWidget(btn_titlecolor);
    titleButtons->addWidget(btn_titlefont);
    titleButtons->addWidget(btn_titlefontcolor);
    titleForm->addRow(titleButtons);
    titleForm->addRow(lbl_titlesample);
    ed_caption->setAccessibleName(spokenName(captionLabel->text()));
    cb_titlealign->setAccessibleName(shownText(texts::kGridTitleAlignmentName));

    cellgroup = named(new QGroupBox(shownText(texts::kGridCellsGroup), this), "cellgroup");
    cb_cellalign = alignmentBox("cb_cellalign", cellgroup);
    btn_cellcolor = button("btn_cellcolor", texts::kGridCellBackground, cellgroup,
                           &texts::kGridCellBackgroundName);
    btn_cellfont =
        button("btn_cellfont", texts::kGridCellFont, cellgroup, &texts::kGridCellFontName);
    btn_cellfontcolor = button("btn_cellfontcolor", texts::kGridCellTextColour, cellgroup,
                               &texts::kGridCellTextColourName);
    lbl_cellsample = named(new QLabel(QStringLiteral("AaBbCc 0123"), cellgroup), "lbl_cellsample");
    lbl_cellsample->setAutoFillBackground(true);
    lbl_cellsample->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* cellForm = new QFormLayout(cellgroup);
    cellForm->addRow(label("lbl_cellalign", texts::kGridCellAlignment, cb_cellalign, cellgroup),
                     cb_cellalign);
    auto* cellButtons = new QHBoxLayout;
    cellButtons->addWidget(btn_cellcolor);
    cellButtons->addWidget(btn_cellfont);
    cellButtons->addWidget(btn_cellfontcolor);
    cellForm->addRow(cellButtons);
    cellForm->addRow(lbl_cellsample);
    cb_cellalign->setAccessibleName(shownText(texts::kGridCellAlignmentName));

    se_width = named(new QSpinBox(this), "se_width");
    se_width->setRange(1, kMaxCharacters);
    se_width->setAccessibleName(shownText(texts::kGridWidthName));
    auto* widthForm = new QFormLayout;
    widthForm->addRow(label("lbl_width", texts::kGridWidth, se_width, this), se_width);
    btn_applyall = button("btn_applyall", texts::kGridApplyToAll, this);
    btn_defaultlook = button("btn_defaultlook", texts::kGridDefaultLook, this);

    btn_ok = button("btn_ok", texts::kDialogOk, this);
    btn_cancel = button("btn_cancel", texts::kDialogCancel, this);
    btn_ok->setDefault(true);

    auto* fieldsColumn = new QVBoxLayout;
    fieldsColumn->addWidget(fieldsLabel);
    fieldsColumn->addWidget(lv_fields, 1);
    auto* moveButtons = new QHBoxLayout;
    moveButtons->addWidget(btn_up);
    moveButtons->addWidget(btn_down);
    fieldsColumn->addLayout(moveButtons);

    auto* settingsColumn = new QVBoxLayout;
    settingsColumn->addWidget(titlegroup);
    settingsColumn->addWidget(cellgroup);
    settingsColumn->addLayout(widthForm);
    auto* allButtons = new QHBoxLayout;
    allButtons->addWidget(btn_applyall);
    allButtons->addWidget(btn_defaultlook);
    allButtons->addStretch(1);
    settingsColumn->addLayout(allButtons);
    settingsColumn->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addLayout(fieldsColumn, 1);
    body->addLayout(settingsColumn, 2);
    auto* endButtons = new QHBoxLayout;
    endButtons->addStretch(1);
    endButtons->addWidget(btn_ok);
    endButtons->addWidget(btn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(endButtons);

    setTabOrder(lv_fields, btn_up);
    setTabOrder(btn_up, btn_down);
    setTabOrder(btn_down, ed_caption);
}

void TSetDBGridDialog::connectControls() {
    connect(lv_fields, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The list reports the position relative to its viewport, so it is mapped from there and
        // not from the list's frame.
        fieldsmenu->popup(lv_fields->viewport()->mapToGlobal(at));
    });
    connect(SelectAll1, &QAction::triggered, this, [this] { setAllTicked(true); });
    connect(UnselectAll1, &QAction::triggered, this, [this] { setAllTicked(false); });
    connect(InvertSelection1, &QAction::triggered, this, [this] { invertTicks(); });
    connect(lv_fields, &QListWidget::currentItemChanged, this, [this] { showCurrent(); });
    // Ticks are kept in the items alone, so a changed tick needs no copy in settings_, just a
    // fresh check of the buttons.
    connect(lv_fields, &QListWidget::itemChanged, this, [this] { updateButtons(); });
    // A drop moves the rows of the list's model.
    connect(lv_fields->model(), &QAbstractItemModel::rowsMoved, this, [this] { updateButtons(); });
    connect(btn_up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(btn_down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    // textEdited, like activated of the alignment boxes, comes from the user's action and not from
    // setText() or setCurrentIndex().
    connect(ed_caption, &QLineEdit::textEdited, this,
            [this](const QString& text) { editCaption(text); });
    connect(cb_titlealign, &QComboBox::activated, this,
            [this](int index) { chooseAlignment(Part::Title, index); });
    connect(cb_cellalign, &QComboBox::activated, this,
            [this](int index) { chooseAlignment(Part::Cells, index); });
    connect(btn_titlecolor, &QPushButton::clicked, this, [this] { chooseBackground(Part::Title); });
    connect(btn_cellcolor, &QPushButton::clicked, this, [this] { chooseBackground(Part::Cells); });
    connect(btn_titlefont, &QPushButton::clicked, this, [this] { chooseFont(Part::Title); });
    connect(btn_cellfont, &QPushButton::clicked, this, [this] { chooseFont(Part::Cells); });
    connect(btn_titlefontcolor, &QPushButton::clicked, this,
            [this] { chooseTextColour(Part::Title); });
    connect(btn_cellfontcolor, &QPushButton::clicked, this,
            [this] { chooseTextColour(Part::Cells); });
    // Unlike those signals, valueChanged also fires when showCurrent() calls setValue(), so
    // changeWidth() depends on showing_ to tell the two apart.
    connect(se_width, &QSpinBox::valueChanged, this, [this](int value) { changeWidth(value); });
    connect(btn_applyall, &QPushButton::clicked, this, [this] { applyToAll(); });
    connect(btn_defaultlook, &QPushButton::clicked, this, [this] { restoreDefaultLook(); });
    // Accepting writes nothing anywhere; the result has to be fetched with layout().
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetDBGridDialog::setGrid(const Grid& grid) {
    characterWidth_ = std::max(1, grid.characterWidth);
    defaultWidth_ = std::max(1, grid.defaultWidth);
    titleFont_ = grid.titleFont;
    shownTitles_ = grid.shownTitles;
    cellFont_ = grid.cellFont;
    settings_.clear();
    showing_ = true;
    lv_fields->clear();
    for (const ColumnSetting& column : grid.shown) {
        ColumnSetting setting = column;
        if (setting.width <= 0) {
            setting.width = defaultWidth_;
        }
        settings_.insert(column.field, setting);
        addField(column.field, true);
    }
    for (const QString& field : grid.otherFields) {
        ColumnSetting setting = links::defaultColumnSetting(field);
        setting.width = defaultWidth_;
        settings_.insert(field, setting);
        addField(field, false);
    }
    showing_ = false;
    lv_fields->setCurrentRow(lv_fields->count() > 0 ? 0 : -1);
    showCurrent();
    updateButtons();
}

QListWidgetItem* TSetDBGridDialog::addField(const QString& field, bool ticked) {
    // Passing the list to the constructor appends the item and gives the list its ownership.
    auto* item = new QListWidgetItem(field, lv_fields);
    item->setData(kFieldRole, field);
    // Qt::ItemIsDropEnabled is left out on purpose of the list's order: a dragged row can land
    // between rows but not on top of one, which would overwrite it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                   Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Row order becomes column order and unticked rows are left out: with A ticked, B unticked and C
// ticked the result is A, C. The settings are copies, so later edits do not reach a layout already
// returned. The name hides QWidget::layout(), so code in this class must qualify the call to get
// Qt's layout.
links::ColumnLayout TSetDBGridDialog::layout() const {
    links::ColumnLayout layout;
    for (int row = 0; row < lv_fields->count(); ++row) {
        const QListWidgetItem* item = lv_fields->item(row);
        if (item->checkState() == Qt::Checked) {
            layout.append(settings_.value(item->data(kFieldRole).toString()));
        }
    }
    return layout;
}

QStringList TSetDBGridDialog::listedFields() const {
    QStringList fields;
    for (int row = 0; row < lv_fields->count(); ++row) {
        fields << lv_fields->item(row)->data(kFieldRole).toString();
    }
    return fields;
}

// Goes through layout(), so the names have the same order and selection as the result;
// listedFields() also includes the unticked ones.
QStringList TSetDBGridDialog::tickedFields() const {
    QStringList fields;
    for (const ColumnSetting& column : layout()) {
        fields << column.field;
    }
    return fields;
}

// Returns a pointer into settings_, or null when no row is current. It is meant for immediate use:
// setGrid() clears the container and with it the entry.
ColumnSetting* TSetDBGridDialog::currentSetting() {
    const QListWidgetItem* item = lv_fields->currentItem();
    if (item == nullptr) {
        return nullptr;
    }
    const auto at = settings_.find(item->data(kFieldRole).toString());
    return at == settings_.end() ? nullptr : &*at;
}

void TSetDBGridDialog::showCurrent() {
    if (showing_) {
        return;
    }
    const ColumnSetting* setting = currentSetting();
    showing_ = true;
    ed_caption->setText(setting ? setting->titleCaption : QString());
    ed_caption->setPlaceholderText(setting ? defaultTitle(*setting) : QString());
    cb_titlealign->setCurrentIndex(setting ? alignmentIndex(setting->titleAlignment) : 0);
    cb_cellalign->setCurrentIndex(setting ? alignmentIndex(setting->cellAlignment) : 0);
    se_width->setValue(
        setting
            ? std::max(1, static_cast<int>(std::lround(double(setting->width) / characterWidth_)))
            : 1);
    showing_ = false;
    showSamples();
    updateButtons();
}

QString TSetDBGridDialog::defaultTitle(const ColumnSetting& setting) const {
    return shownTitles_.value(setting.field, setting.field);
}

void TSetDBGridDialog::showSamples() {
    const ColumnSetting* setting = currentSetting();
    const ColumnSetting look = setting ? *setting : ColumnSetting{};
    const auto paint = [this](QLabel* sample, store::ColourValue background,
                              const links::FontLook& font, const QFont& base,
                              QPalette::ColorRole backgroundRole, ColumnAlignment alignment) {
        QPalette palette = this->palette();
        const QColor fill = store::qColorFromValue(background, palette);
        palette.setColor(QPalette::Window, fill.isValid() ? fill : palette.color(backgroundRole));
        const QColor text = store::qColorFromValue(font.colour, palette);
        palette.setColor(QPalette::WindowText,
                         text.isValid() ? text : palette.color(QPalette::WindowText));
        sample->setPalette(palette);
        sample->setFont(links::fontFromLook(font, base));
        sample->setAlignment(links::qtAlignment(alignment));
    };
    // A caption that only repeats the field's name is no caption of the
    // user's: the grid shows the language's title for it.
    const bool ownCaption =
        setting && !setting->titleCaption.isEmpty() && setting->titleCaption != setting->field;
    lbl_titlesample->setText(!setting     ? QString()
                             : ownCaption ? setting->titleCaption
                                          : defaultTitle(*setting));
    paint(lbl_titlesample, look.titleColour, look.titleFont, titleFont_, QPalette::Button,
          look.titleAlignment);
    paint(lbl_cellsample, look.cellColour, look.cellFont, cellFont_, QPalette::Base,
          look.cellAlignment);
}

void TSetDBGridDialog::updateButtons() {
    const bool current = currentSetting() != nullptr;
    for (QWidget* editor : std::initializer_list<QWidget*>{titlegroup, cellgroup, se_width,
                                                           btn_applyall, btn_defaultlook}) {
        editor->setEnabled(current);
    }
    const int row = lv_fields->currentRow();
    btn_up->setEnabled(current && row > 0);
    btn_down->setEnabled(current && row < lv_fields->count() - 1);
    bool anyTicked = false;
    for (int i = 0; i < lv_fields->count() && !anyTicked; ++i) {
        anyTicked = lv_fields->item(i)->checkState() == Qt::Checked;
    }
    btn_ok->setEnabled(anyTicked);
    btn_ok->setToolTip(anyTicked ? QString() : shownText(texts::kGridTickOne));
}

void TSetDBGridDialog::setAllTicked(bool ticked) {
    for (int row = 0; row < lv_fields->count(); ++row) {
        lv_fields->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    updateButtons();
}

// Inverting a fully ticked list leaves no tick, and updateButtons() then disables "OK".
void TSetDBGridDialog::invertTicks() {
    for (int row = 0; row < lv_fields->count(); ++row) {
        QListWidgetItem* item = lv_fields->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    updateButtons();
}

void TSetDBGridDialog::moveCurrent(int step) {
    const int row = lv_fields->currentRow();
    const int target = row + step;
    // Also covers a list without a current row, where row is -1 and a step of 1 would otherwise
    // give the valid looking target 0.
    if (row < 0 || target < 0 || target >= lv_fields->count()) {
        return;
    }
    // Taking the item out makes another row current for a moment; the flag keeps that neighbour
    // from being loaded into the editors.
    showing_ = true;
    // takeItem() hands over the item itself, so its tick and field name survive the move. The
    // target counts after the removal: in A, B, C moving B down leaves A, C, and inserting at 2
    // gives A, C, B.
    QListWidgetItem* item = lv_fields->takeItem(row);
    lv_fields->insertItem(target, item);
    showing_ = false;
    lv_fields->setCurrentItem(item);
    showCurrent();
}

void TSetDBGridDialog::editCaption(const QString& caption) {
    // An empty caption is stored as such; the sample then displays the field name.
    if (ColumnSetting* setting = currentSetting(); setting && !showing_) {
        setting->titleCaption = caption;
        showSamples();
    }
}

void TSetDBGridDialog::chooseAlignment(Part part, int index) {
    ColumnSetting* setting = currentSetting();
    // The index is checked before it is used on kAlignments, since a combo box without a selection
    // has the index -1.
    if (setting == nullptr || showing_ || index < 0 || index >= 3) {
        return;
    }
    (part == Part::Title ? setting->titleAlignment : setting->cellAlignment) = kAlignments[index];
    showSamples();
}

void TSetDBGridDialog::chooseBackground(Part part) {
    ColumnSetting* setting = currentSetting();
    if (setting == nullptr) {
        return;
    }
    // A reference to the stored colour, so that the assignment below changes the column's setting
    // directly.
    store::ColourValue& value = part == Part::Title ? setting->titleColour : setting->cellColour;
    const QColor chosen = services_.pickColour(this, store::qColorFromValue(value, palette()));
    // An invalid colour means that nothing was picked, and the old value stays.
    if (chosen.isValid()) {
        value = store::valueFromQColor(chosen);
        showSamples();
    }
}

void TSetDBGridDialog::chooseFont(Part part) {
    ColumnSetting* setting = currentSetting();
    if (setting == nullptr) {
        return;
    }
    // The look is turned into a full font on top of the grid's own title or cell font, which gives
    // the picker its starting point.
    links::FontLook& look = part == Part::Title ? setting->titleFont : setting->cellFont;
    const QFont& base = part == Part::Title ? titleFont_ : cellFont_;
    const std::optional<QFont> chosen = services_.pickFont(this, links::fontFromLook(look, base));
    if (chosen) {
        // A QFont has no colour, so the look's present colour is passed along; otherwise choosing
        // a font would lose the text colour.
        look = links::lookFromFont(*chosen, look.colour);
        showSamples();
    }
}

void TSetDBGridDialog::chooseTextColour(Part part) {
    ColumnSetting* setting = currentSetting();
    if (setting == nullptr) {
        return;
    }
    store::ColourValue& value =
        part == Part::Title ? setting->titleFont.colour : setting->cellFont.colour;
    const QColor chosen = services_.pickColour(this, store::qColorFromValue(value, palette()));
    if (chosen.isValid()) {
        value = store::valueFromQColor(chosen);
        showSamples();
    }
}

void TSetDBGridDialog::changeWidth(int characters) {
    if (ColumnSetting* setting = currentSetting(); setting && !showing_) {
        // Stored in pixels: 12 characters at 7 pixels give 84. An edited width is thus a multiple
        // of the character width, while an untouched one keeps its exact pixels.
        setting->width = characters * characterWidth_;
    }
}

void TSetDBGridDialog::applyToAll() {
    const ColumnSetting* current = currentSetting();
    if (current == nullptr) {
        return;
    }
    // A copy, because the loop writes to the current column's own entry as well.
    const ColumnSetting model = *current;
    // Runs over unticked fields too, so they have the same look when ticked later. Field name and
    // caption are left out, as they belong to the single column. The current column gets its own
    // values back, so the editors need no refresh.
    for (ColumnSetting& setting : settings_) {
        setting.titleAlignment = model.titleAlignment;
        setting.titleColour = model.titleColour;
        setting.titleFont = model.titleFont;
        setting.cellAlignment = model.cellAlignment;
        setting.cellColour = model.cellColour;
        setting.cellFont = model.cellFont;
        setting.width = model.width;
    }
}

void TSetDBGridDialog::restoreDefaultLook() {
    ColumnSetting* setting = currentSetting();
    if (setting == nullptr) {
        return;
    }
    // Alignments, colours and fonts return to their defaults. Caption and width are carried over
    // before the entry is replaced, since they do not count as look here.
    ColumnSetting look = links::defaultColumnSetting(setting->field);
    look.titleCaption = setting->titleCaption;
    look.width = setting->width;
    *setting = look;
    // The alignment boxes and both samples still display the old look, so they are loaded again
    // from the entry.
    showCurrent();
}
