#include "app/session_state.h"

#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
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
    columns.setCurrentIndex(index < columns.count() ? index : -1);
    const int byText = columns.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (byText >= 0) {
        columns.setCurrentIndex(byText);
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
    const bool filtered = browser.mainTable().Filtered();
    const QString filterText = browser.mainFilterText();

    settings.writeInteger(keys::kSavedSession, keys::kProductID, product);
    settings.writeInteger(keys::kSavedSession, keys::kFilteredColumn, column);
    settings.writeString(keys::kSavedSession, keys::kFilteredColumnS, columnText);
    settings.writeInteger(keys::kSavedSession, keys::kFilteredValue, value);
    settings.writeString(keys::kSavedSession, keys::kFilteredValueS, valueText);
    settings.writeBool(keys::kSavedSession, keys::kFilteredState, filtered);
    settings.writeString(keys::kSavedSession, keys::kFilterString, filterText);
}

}  // namespace quorvel::app
