#include "browser/reminder_jump.h"

#include "browser/browser_widgets.h"
#include "browser/due_reminders.h"
#include "browser/filter_text.h"
#include "browser/issue_browser.h"

#include <QListWidget>
#include <QTableView>

namespace quorvel::browser {

namespace {

// The product list's entry for a product: one that writes it exactly, else
// one that differs only in letter case (the list holds the first spelling met);
// -1 when there is none.
int productRow(const QListWidget& list, const QString& product, bool& exact) {
    int caseless = -1;
    for (int row = 0; row < list.count(); ++row) {
        const QString entry = list.item(row)->text();
        if (entry == product) {
            exact = true;
            return row;
        }
        if (caseless < 0 && entry.compare(product, Qt::CaseInsensitive) == 0) {
            caseless = row;
        }
    }
    exact = false;
    return caseless;
}

void chooseProductOf(IssueBrowser& browser, const BrowserWidgets& widgets, const QString& product) {
    bool exact = false;
    const int row = productRow(*widgets.lb_projects, product, exact);
    browser.selectProduct(row);
    if (exact) {
        browser.chooseProduct();
        return;
    }
    // What choosing it does, with the product as this issue writes it.
    browser.columnFilter().clearValueText();
    browser.applyMainFilter(productFilter(product));
    widgets.maingrid->setFocus();
}

// Makes record `recno` the table's current one; whether it is (it may be
// hidden by the filter or deleted).
bool makeCurrent(engine::TDbfTable& table, std::uint32_t recno) {
    table.SetRecNo(recno);
    return table.RecNo() == static_cast<std::int64_t>(recno);
}

void showSubIssue(IssueBrowser& browser, const BrowserWidgets& widgets,
                  const DueReminder& reminder) {
    if (!makeCurrent(browser.subTable(), reminder.record)) {
        return;
    }
    browser.subCellClick();
    if (widgets.subpanel->isHidden()) {
        browser.hideUnhideSubTable();
    }
    widgets.subgrid->setFocus();
}

}  // namespace

void goToReminder(IssueBrowser& browser, const BrowserWidgets& widgets,
                  const DueReminder& reminder) {
    if (!browser.mainTable().Active()) {
        return;
    }
    const bool subTableOpen = browser.subTable().Active();
    if (reminder.mainRecord == 0) {
        // A sub-issue without its main issue: none of the main grid's rows
        // leads to it, so it is shown among every sub-issue.
        if (reminder.subIssue && subTableOpen) {
            browser.showAllSubIssues();
            showSubIssue(browser, widgets, reminder);
        }
        return;
    }
    chooseProductOf(browser, widgets, browser.codec().decode(reminder.product));
    if (!makeCurrent(browser.mainTable(), reminder.mainRecord)) {
        return;
    }
    browser.mainCellClick();
    if (reminder.subIssue && subTableOpen) {
        showSubIssue(browser, widgets, reminder);
    }
}

}  // namespace quorvel::browser
