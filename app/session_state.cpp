#include "app/session_state.h"

#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "engine/table/dbf_table.h"
#include "store/latin.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"

#include <QComboBox>
#include <QListWidget>

namespace quorvel::app {

namespace keys = store::keys;

namespace {

using store::latin;

// The column chooser only offers its entries: the saved text selects its
// entry when it is one (a language file may have renamed the entries since),
// else the saved index stands.
void selectColumn(QComboBox& columns, int index, const QString& text) {
    // An index past the end selects nothing: with 4 entries a saved 5 becomes -1, while 3 stands.
    columns.setCurrentIndex(index < columns.count() ? index : -1);
    // MatchFixedString alone ignores letter case; the second flag makes the match exact. If the
    // saved index is 2 but the saved text is now entry 4, entry 4 wins.
    const int byText = columns.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (byText >= 0) {
        columns.setCurrentIndex(byText);
    }
}

// A grid's sort as the settings hold it.
struct SavedSort {
    QString field;
    QString order;
};

SavedSort savedSortOf(const browser::IssueTableModel& model) {
    const std::optional<browser::SortDirection> direction = model.sortDirection();
    if (!direction) {
        return {};
    }
    return {QString::fromStdString(model.table().Fields(model.sortField()).Name),
            latin(*direction == browser::SortDirection::Ascending ? keys::kSortAscending
                                                                  : keys::kSortDescending)};
}

// A field the table lacks, or an order that is neither, is passed over.
void restoreSort(browser::IssueTableModel& model, const store::SettingsFile& settings,
                 const char* fieldKey, const char* orderKey) {
    const QString field =
        settings.readString(keys::kSavedSession, fieldKey, latin(keys::kSortFieldDefault));
    const QString order =
        settings.readString(keys::kSavedSession, orderKey, latin(keys::kSortFieldDefault));
    std::optional<browser::SortDirection> direction;
    if (order.compare(latin(keys::kSortAscending), Qt::CaseInsensitive) == 0) {
        direction = browser::SortDirection::Ascending;
    } else if (order.compare(latin(keys::kSortDescending), Qt::CaseInsensitive) == 0) {
        direction = browser::SortDirection::Descending;
    }
    engine::TDbfTable& table = model.table();
    if (field.isEmpty() || !direction || !table.Active()) {
        return;
    }
    const int index = table.FindFieldIndex(field.toStdString());
    if (index >= 0) {
        model.setSortOrder(index, direction);
    }
}

}  // namespace

void restoreSessionState(Tmainfrm& window, browser::IssueBrowser& browser,
                         const store::SettingsFile& settings) {
    // Only the selection changes: the product is not chosen, so the main
    // table keeps the filter the rest of the restore gives it.
    browser.selectProduct(
        settings.readInteger(keys::kSavedSession, keys::kProductID, keys::kProductIDDefault));

    const QString column = settings.readString(keys::kSavedSession, keys::kFilteredColumnS,
                                               latin(keys::kFilteredColumnSDefault));
    const int columnIndex = settings.readInteger(keys::kSavedSession, keys::kFilteredColumn,
                                                 keys::kFilteredColumnDefault);
    if (!column.isEmpty() && columnIndex >= 0) {
        selectColumn(*window.fieldlist, columnIndex, column);
        browser.columnChoice();
        const int valueIndex = settings.readInteger(keys::kSavedSession, keys::kFilteredValue,
                                                    keys::kFilteredValueDefault);
        window.filtervalue->setCurrentIndex(valueIndex < window.filtervalue->count() ? valueIndex
                                                                                     : -1);
        window.filtervalue->setEditText(settings.readString(
            keys::kSavedSession, keys::kFilteredValueS, latin(keys::kFilteredValueSDefault)));
    }

    const QString filterText = settings.readString(keys::kSavedSession, keys::kFilterString,
                                                   latin(keys::kFilterStringDefault));
    if (settings.readBool(keys::kSavedSession, keys::kFilteredState, keys::kFilteredStateDefault) &&
        !filterText.isEmpty()) {
        browser.applyMainFilter(filterText);
    }

    restoreSort(browser.mainModel(), settings, keys::kMainSortField, keys::kMainSortOrder);
    restoreSort(browser.subModel(), settings, keys::kSubSortField, keys::kSubSortOrder);
}

void saveSessionState(const Tmainfrm& window, browser::IssueBrowser& browser,
                      store::SettingsFile& settings) {
    // Every value is taken before the first write, so that a failure while
    // taking them writes no key at all.
    const int product = browser.productList().selectedRow();
    const int column = window.fieldlist->currentIndex();
    const QString columnText = window.fieldlist->currentText();
    const int value = browser.columnFilter().chosenValueIndex();
    const QString valueText = window.filtervalue->currentText();
    // The user's filter, also while the quick search looks in all products.
    const bool filtered = browser.userMainFilterOn();
    const QString filterText = browser.userMainFilterText();
    const SavedSort mainSort = savedSortOf(browser.mainModel());
    const SavedSort subSort = savedSortOf(browser.subModel());

    settings.writeInteger(keys::kSavedSession, keys::kProductID, product);
    settings.writeInteger(keys::kSavedSession, keys::kFilteredColumn, column);
    settings.writeString(keys::kSavedSession, keys::kFilteredColumnS, columnText);
    settings.writeInteger(keys::kSavedSession, keys::kFilteredValue, value);
    settings.writeString(keys::kSavedSession, keys::kFilteredValueS, valueText);
    settings.writeBool(keys::kSavedSession, keys::kFilteredState, filtered);
    settings.writeString(keys::kSavedSession, keys::kFilterString, filterText);
    settings.writeString(keys::kSavedSession, keys::kMainSortField, mainSort.field);
    settings.writeString(keys::kSavedSession, keys::kMainSortOrder, mainSort.order);
    settings.writeString(keys::kSavedSession, keys::kSubSortField, subSort.field);
    settings.writeString(keys::kSavedSession, keys::kSubSortOrder, subSort.order);
}

}  // namespace quorvel::app
