#include "editors/shared_edit.h"

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "store/program_texts.h"
#include "widgets/desktop_services.h"

namespace quorvel::editors {

namespace {

// The table's lock tries for one operation of an editor.
class LockTries {
  public:
    LockTries(engine::TDbfTable& table, int tries) : table_(table), saved_(table.WaitBusyRes()) {
        table_.SetWaitBusyRes(tries);
    }
    ~LockTries() { table_.SetWaitBusyRes(saved_); }
    LockTries(const LockTries&) = delete;
    LockTries& operator=(const LockTries&) = delete;

  private:
    engine::TDbfTable& table_;
    int saved_;
};

void tellHeldElsewhere(widgets::DesktopServices* services, QWidget* parent) {
    if (services != nullptr) {
        services->showInformation(parent, store::shownText(store::texts::kInformationTitle),
                                  store::shownText(store::texts::kIssueHeldElsewhere));
    }
}

}  // namespace

bool beginSharedEdit(engine::TDbfTable& table, widgets::DesktopServices* services,
                     QWidget* parent) {
    if (!table.Active() || !table.SharedAccess()) {
        return true;
    }
    try {
        const LockTries tries(table, kEditorLockTries);
        table.Edit();
    } catch (const ERecordLocked&) {
        tellHeldElsewhere(services, parent);
        return false;
    }
    return true;
}

void endSharedEdit(engine::TDbfTable* table) noexcept {
    if (table == nullptr || !table->Active() || !table->SharedAccess() ||
        table->State() != engine::TDataSetState::dsEdit) {
        return;
    }
    try {
        table->Cancel();
    } catch (...) {
        // Cancel only drops the record buffer and the lock; the views that
        // re-read after it report their own failures later.
    }
}

bool deleteUnlessHeldElsewhere(engine::TDbfTable& table, widgets::DesktopServices& services,
                               QWidget* parent) {
    try {
        const LockTries tries(table, table.SharedAccess() ? kEditorLockTries : table.WaitBusyRes());
        table.Delete();
    } catch (const ERecordLocked&) {
        tellHeldElsewhere(&services, parent);
        return false;
    }
    return true;
}

void writeIdentifierWhenNumbered(engine::TDbfTable& table,
                                 const std::function<void()>& writeIdentifier) {
    if (table.SharedAccess() && table.State() == engine::TDataSetState::dsInsert) {
        table.SetBeforeAppendWrite([writeIdentifier](std::uint32_t) { writeIdentifier(); });
    } else {
        writeIdentifier();
    }
}

AppendHookScope::~AppendHookScope() {
    table_.SetBeforeAppendWrite(nullptr);
}

}  // namespace quorvel::editors
