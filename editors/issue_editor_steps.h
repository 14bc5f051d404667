#pragma once

#include "store/issue_stamps.h"
#include "widgets/failure_sink.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::editors {

class DatePicker;
struct IssueEditorContext;

// The steps the main-issue and the sub-issue editor take alike.

// A changed status: the CLOSED status (read afresh, the settings dialog may
// have named another) ticks Completed, any other status unticks it, and
// either may untick the reminder.
void applyStatusChange(const QString& status, const IssueEditorContext& context,
                       QCheckBox& completed, DatePicker& reminder);

// The attachment button: asks for a file, starting in the program folder's
// attachments folder, and puts the value to store for it (relative to the
// program folder where it lies inside) into `attachment`; choosing none
// changes nothing. A failure is shown in a box over the editor.
void browseAttachment(QWidget* editor, const IssueEditorContext& context, QLineEdit& attachment);

// OK's write of the record: reads the clock, goes back to the record the
// editor loaded (edit mode), writes the fields with `write` and posts the
// record (postRecord, which sets `posted`). Raises `lostRecord` when the
// loaded record is no longer in the table's view.
void postEditedRecord(engine::TDbfTable& table, store::EditorMode mode, std::int64_t loadedRecord,
                      const char* lostRecord, const IssueEditorContext& context,
                      const std::function<void(const store::SaveMoment&)>& write, bool& posted);

// OK's handler: runs `save`. A failure keeps the editor open with what was
// typed and is shown by `report`. Once the record is in the file (`posted`),
// what was typed is what it holds: `lockInputs` keeps the inputs from being
// changed, and the next OK goes on with the steps left.
void runSave(const std::function<void()>& save, const bool& posted,
             const std::function<void()>& lockInputs, const widgets::FailureSink& report);

}  // namespace quorvel::editors
