#include "settings/record_navigator.h"

#include "engine/table/dbf_table.h"
#include "settings/status_table_model.h"
#include "store/latin.h"
#include "store/program_texts.h"
#include "widgets/desktop_services.h"
#include "widgets/form_builder.h"
#include "widgets/guarded.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QStyle>
#include <QToolButton>

namespace quorvel::settings {

namespace {

struct ButtonDesign {
    const char* name;
    const char* hint;
    const char* themeIcon;
    // Without the theme's icon: a picture of the style, or where the style
    // has none that fits, a character.
    QStyle::StandardPixmap fallbackIcon;
    // When set, it wins over fallbackIcon, which is then not used. It is read as UTF-8, the hint
    // as Latin-1.
    const char* fallbackText;
};

// In the order of RecordNavigator::Button.
const ButtonDesign kButtons[RecordNavigator::kButtonCount] = {
    {"nbFirst", "First record", "go-first", QStyle::SP_MediaSkipBackward, nullptr},
    {"nbPrior", "Prior record", "go-previous", QStyle::SP_ArrowBack, nullptr},
    {"nbNext", "Next record", "go-next", QStyle::SP_ArrowForward, nullptr},
    {"nbLast", "Last record", "go-last", QStyle::SP_MediaSkipForward, nullptr},
    {"nbInsert", "Insert record", "list-add", QStyle::SP_CustomBase, "+"},
    {"nbDelete", "Delete record", "list-remove", QStyle::SP_CustomBase, "\u2212"},
    {"nbEdit", "Edit record", "document-edit", QStyle::SP_CustomBase, "\u270E"},
    {"nbPost", "Post edit", "dialog-ok-apply", QStyle::SP_DialogApplyButton, nullptr},
    {"nbCancel", "Cancel edit", "dialog-cancel", QStyle::SP_DialogCancelButton, nullptr},
    {"nbRefresh", "Refresh data", "view-refresh", QStyle::SP_BrowserReload, nullptr},
};

}  // namespace

RecordNavigator::RecordNavigator(StatusTableModel& model, widgets::DesktopServices& services,
                                 widgets::FailureSink onFailure, QWidget* parent)
    : QWidget(parent), model_(model), services_(services), onFailure_(std::move(onFailure)) {
    setObjectName(QStringLiteral("dbnavigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonDesign& design = kButtons[i];
        auto* button = widgets::named(new QToolButton(this), design.name);
        const QString themeIcon = QLatin1String(design.themeIcon);
        if (QIcon::hasThemeIcon(themeIcon)) {
            button->setIcon(QIcon::fromTheme(themeIcon));
        } else if (design.fallbackText != nullptr) {
            button->setText(QString::fromUtf8(design.fallbackText));
        } else {
            button->setIcon(style()->standardIcon(design.fallbackIcon));
        }
        button->setToolTip(store::latin(design.hint));
        button->setAccessibleName(store::latin(design.hint));
        button->setFocusPolicy(Qt::TabFocus);
        const auto which = static_cast<Button>(i);
        connect(button, &QToolButton::clicked, this, [this, which] { run(which); });
        layout->addWidget(button);
        buttons_[i] = button;
    }
    layout->addStretch(1);
    connect(&model_, &StatusTableModel::currentRowChanged, this, &RecordNavigator::updateButtons);
    connect(&model_, &StatusTableModel::tableStateChanged, this, &RecordNavigator::updateButtons);
    connect(&model_, &QAbstractItemModel::modelReset, this, &RecordNavigator::updateButtons);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &RecordNavigator::updateButtons);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &RecordNavigator::updateButtons);
    updateButtons();
}

void RecordNavigator::run(Button which) {
    widgets::guarded(onFailure_, [this, which] { execute(which); });
    updateButtons();
}

void RecordNavigator::execute(Button which) {
    engine::TDbfTable& table = model_.table();
    if (!table.Active()) {
        return;
    }
    switch (which) {
        case First:
            table.First();
            break;
        case Prior:
            table.Prior();
            break;
        case Next:
            table.Next();
            break;
        case Last:
            table.Last();
            break;
        case Insert:
            table.Append();
            break;
        case Delete:
            if (services_.confirm(window(), store::shownText(store::texts::kConfirmTitle),
                                  store::shownText(store::texts::kDeleteRecordQuestion))) {
                table.Delete();
            }
            break;
        case Edit:
            table.Edit();
            break;
        case Post:
            table.Post();
            break;
        case Cancel:
            table.Cancel();
            break;
        case Refresh:
            table.Refresh();
            break;
    }
}

// Works out each button from the table's state and the model's current row, where a negative row
// means that no record is current.
void RecordNavigator::updateButtons() {
    const engine::TDbfTable& table = model_.table();
    const bool active = table.Active();
    const auto state = table.State();
    const bool editing =
        state == engine::TDataSetState::dsEdit || state == engine::TDataSetState::dsInsert;
    const int records = model_.recordRowCount();
    const int row = model_.currentRow();
    // With 5 records, row 0 turns off First and Prior, row 4 turns off Next and Last, and row 2
    // leaves all four on. A single record turns off all four. A negative row with records present
    // leaves them on, so the user can still move to a record.
    const bool towardsStart = active && records > 0 && row != 0;
    const bool towardsEnd = active && records > 0 && row != records - 1;
    buttons_[First]->setEnabled(towardsStart);
    buttons_[Prior]->setEnabled(towardsStart);
    buttons_[Next]->setEnabled(towardsEnd);
    buttons_[Last]->setEnabled(towardsEnd);
    // Insert stays on during an edit and goes off only while a new record is being entered,
    // whereas Edit is off in both states.
    buttons_[Insert]->setEnabled(active && state != engine::TDataSetState::dsInsert);
    buttons_[Delete]->setEnabled(active && row >= 0);
    buttons_[Edit]->setEnabled(active && !editing && row >= 0);
    buttons_[Post]->setEnabled(active && editing);
    buttons_[Cancel]->setEnabled(active && editing);
    buttons_[Refresh]->setEnabled(active);
}

}  // namespace quorvel::settings
