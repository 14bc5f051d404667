#include "editors/issue_editor_steps.h"

#include "editors/date_picker.h"
#include "editors/issue_editor_context.h"
#include "editors/record_write.h"
#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "store/attachment.h"
#include "store/issue_schema.h"
#include "store/program_folder.h"
#include "store/program_texts.h"
#include "store/settings_file.h"
#include "widgets/desktop_services.h"
#include "widgets/guarded.h"

#include <QCheckBox>
#include <QLineEdit>

namespace quorvel::editors {

void applyStatusChange(const QString& status, const IssueEditorContext& context,
                       QCheckBox& completed, DatePicker& reminder) {
    if (context.settings == nullptr) {
        return;
    }
    const store::StatusChangeEffect effect =
        store::statusChangeEffect(status, store::closedStatus(*context.settings));
    completed.setChecked(effect.completed);
    if (effect.clearReminderTick) {
        reminder.setTicked(false);
    }
}

void browseAttachment(QWidget* editor, const IssueEditorContext& context, QLineEdit& attachment) {
    if (context.services == nullptr) {
        return;
    }
    widgets::guarded(*context.services, editor, [&] {
        const QString folder = store::findIgnoringCase(
            context.programFolder, QString::fromLatin1(store::kAttachmentsFolder));
        const QString picked = context.services->openFileName(
            editor, store::shownText(store::texts::kOpenCaption), folder,
            store::shownText(store::texts::kAllFiles) + QStringLiteral(" (*)"));
        if (!picked.isEmpty()) {
            attachment.setText(store::attachmentValueFor(context.programFolder, picked));
        }
    });
}

void postEditedRecord(engine::TDbfTable& table, store::EditorMode mode, std::int64_t loadedRecord,
                      const char* lostRecord, const IssueEditorContext& context,
                      const std::function<void(const store::SaveMoment&)>& write, bool& posted) {
    // The clock is read once, so all that the writer stamps in this save comes from the same
    // moment.
    const store::SaveMoment moment = store::readSaveMoment(*context.services);
    if (mode == store::EditorMode::Edit) {
        if (table.RecNo() != loadedRecord) {
            table.SetRecNo(loadedRecord);
        }
        // The position is compared again because SetRecNo alone does not prove that the record was
        // reached. A number below 1 means that no record was loaded, and raising here comes before
        // the table enters edit state.
        if (loadedRecord < 1 || table.RecNo() != loadedRecord) {
            throw Exception(lostRecord);
        }
    }
    postRecord(
        table, mode, [&] { write(moment); }, posted);
}

void runSave(const std::function<void()>& save, const bool& posted,
             const std::function<void()>& lockInputs, const widgets::FailureSink& report) {
    widgets::guarded(
        [&](const std::exception& failure) {
            if (posted) {
                lockInputs();
            }
            report(failure);
        },
        save);
}

}  // namespace quorvel::editors
