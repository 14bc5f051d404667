#pragma once

#include <functional>

class QWidget;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::editors {

// The editors on a table shared with other users (engine SharedAccess,
// docs/sharing.md). Exclusive tables are left as the editors always used
// them: their edit starts at OK.

// How many times an editor's opening or a Delete tries a record lock, 1 ms
// apart: long enough to wait out another user's one write, short enough that
// being told of an editor open elsewhere keeps nobody waiting.
inline constexpr int kEditorLockTries = 250;

// Before an editor opens on the current record: locks it and reads it afresh
// (the table is in edit state from now on, the lock held, until OK posts or
// endSharedEdit drops the edit). False, after the information box "This
// issue is being edited by another user.", when another user holds it; a
// record another user deleted meanwhile is raised ("Record not found").
bool beginSharedEdit(engine::TDbfTable& table, widgets::DesktopServices* services, QWidget* parent);

// After the editor closed: an edit still open (Cancel, Esc, the close box, an
// OK that failed) is dropped, and its lock with it.
void endSharedEdit(engine::TDbfTable* table) noexcept;

// endSharedEdit when it goes out of scope, however the editor ended.
class SharedEditEnd {
  public:
    explicit SharedEditEnd(engine::TDbfTable* table) : table_(table) {}
    ~SharedEditEnd() { endSharedEdit(table_); }
    SharedEditEnd(const SharedEditEnd&) = delete;
    SharedEditEnd& operator=(const SharedEditEnd&) = delete;

  private:
    engine::TDbfTable* table_;
};

// Deletes the current record; on a shared table a record another user holds
// is told with the box above and left as it is. False when not deleted.
bool deleteUnlessHeldElsewhere(engine::TDbfTable& table, widgets::DesktopServices& services,
                               QWidget* parent);

// A new issue's identifier carries the record number it gets. On a shared
// table that number is only known under the append lock (another user may
// add a record first), so `writeIdentifier` is left to Post, which runs it
// there; otherwise it runs now.
void writeIdentifierWhenNumbered(engine::TDbfTable& table,
                                 const std::function<void()>& writeIdentifier);

// Takes away what writeIdentifierWhenNumbered left to Post once a save is
// over, however it ended.
class AppendHookScope {
  public:
    explicit AppendHookScope(engine::TDbfTable& table) : table_(table) {}
    ~AppendHookScope();
    AppendHookScope(const AppendHookScope&) = delete;
    AppendHookScope& operator=(const AppendHookScope&) = delete;

  private:
    engine::TDbfTable& table_;
};

}  // namespace quorvel::editors
