#include "app/reminders.h"

#include "app/tmainfrm.h"
#include "browser/due_reminders.h"
#include "browser/issue_browser.h"
#include "browser/reminder_jump.h"
#include "browser/tremindersfrm.h"
#include "store/latin.h"
#include "store/program_texts.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "translation/following_texts.h"
#include "widgets/desktop_services.h"
#include "widgets/guarded.h"

#include <QDate>
#include <QDateTime>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include <optional>
#include <utility>
#include <vector>

namespace quorvel::app {

namespace keys = store::keys;
using store::latin;

namespace {

engine::DbfDate dbfDateOf(const QDate& date) {
    return {date.year(), date.month(), date.day()};
}

QShortcut* refreshKey(QWidget& window) {
    return new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &window);
}

}  // namespace

Reminders::Reminders(Tmainfrm& window)
    : main_(window),
      reminders_(std::make_unique<Tremindersfrm>(window.settingsFile(), window.desktopServices(),
                                                 &window)) {
    browser::IssueBrowser& browser = main_.issueBrowser();
    reminders_->setJump([this](const browser::DueReminder& reminder) {
        browser::goToReminder(main_.issueBrowser(), main_, reminder);
        main_.raise();
        main_.activateWindow();
    });
    // Each change of language sets the window's texts anew, as it does those
    // the main window puts up at run time.
    translation::showFollowingLanguage(*reminders_, "caption", store::texts::kRemindersCaption);
    browser.mainTable().AddObserver(this);
    mainTableOpen_ = browser.mainTable().Active();

    const auto guarded = [this](void (Reminders::*step)()) {
        return [this, step] {
            widgets::guarded(main_.desktopServices(), &main_, [&] { (this->*step)(); });
        };
    };
    connect(refreshKey(main_), &QShortcut::activated, this, guarded(&Reminders::showNow));
    connect(refreshKey(*reminders_), &QShortcut::activated, this, guarded(&Reminders::showNow));
    // Connected after the browser's own handler, so this runs once the
    // database it opened is open, with its sub table and product list.
    connect(main_.btn_open, &QPushButton::clicked, this, guarded(&Reminders::afterOpenDatabase));
}

Reminders::~Reminders() {
    main_.issueBrowser().mainTable().RemoveObserver(this);
}

void Reminders::stateChanged(engine::TDbfTable& table) {
    const bool open = table.Active();
    if (open && !mainTableOpen_) {
        ++openings_;
    }
    mainTableOpen_ = open;
}

bool Reminders::refresh() {
    return show(readDue());
}

std::vector<browser::DueReminder> Reminders::readDue() {
    browser::IssueBrowser& browser = main_.issueBrowser();
    engine::TDbfNtxTable& mainTable = browser.mainTable();
    if (!mainTable.Active()) {
        return {};
    }
    engine::TDbfNtxTable& subTable = browser.subTable();
    return browser::dueRemindersInFiles(
        mainTable.DBFFileName(), subTable.Active() ? subTable.DBFFileName() : std::string(),
        mainTable.ShortDateFormat(), dbfDateOf(main_.desktopServices().now().date()));
}

bool Reminders::show(std::vector<browser::DueReminder> due) {
    const bool any = !due.empty();
    reminders_->showReminders(std::move(due), main_.issueBrowser().codec());
    return any;
}

void Reminders::showIfDue() {
    openingsShown_ = openings_;
    // Right after an opening, the reminders its passes gathered; read anew
    // when it gathered none.
    std::optional<std::vector<browser::DueReminder>> gathered =
        main_.issueBrowser().takeOpeningReminders(dbfDateOf(main_.desktopServices().now().date()));
    if (show(gathered ? std::move(*gathered) : readDue())) {
        reminders_->bringForward();
    }
}

void Reminders::showAtStartup() {
    openingsShown_ = openings_;
    if (!main_.issueBrowser().mainTable().Active()) {
        return;
    }
    if (!main_.settingsFile().readBool(latin(keys::kSettings), latin(keys::kShowReminders),
                                       keys::kShowRemindersDefault)) {
        // What the opening gathered for them is not kept.
        main_.issueBrowser().forgetOpeningReminders();
        return;
    }
    // The database is open and usable without its reminders: a failure to
    // read them is told, and the start goes on.
    widgets::guarded(main_.desktopServices(), &main_, [this] { showIfDue(); });
}

void Reminders::afterOpenDatabase() {
    if (openings_ == openingsShown_) {
        return;  // cancelled: nothing was opened
    }
    showIfDue();
}

void Reminders::showNow() {
    refresh();
    reminders_->bringForward();
}

}  // namespace quorvel::app
