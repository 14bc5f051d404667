#include "editors/issue_delete.h"

#include "editors/delete_question.h"
#include "editors/issue_editor_context.h"
#include "editors/shared_edit.h"
#include "editors/sub_issue_count.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/program_texts.h"
#include "store/text_codec.h"
#include "widgets/desktop_services.h"

namespace quorvel::editors {

namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

bool hasCurrentRecord(const engine::TDbfTable* table) {
    return table != nullptr && table->Active() && table->RecNo() > 0;
}

store::TextCodec codecOf(const IssueEditorContext& context) {
    return context.codec != nullptr ? *context.codec : store::TextCodec();
}

DeleteQuestionTexts textsOf(const IssueEditorContext& context) {
    return context.deleteQuestionTexts ? context.deleteQuestionTexts() : DeleteQuestionTexts();
}

}  // namespace

void deleteCurrentIssue(engine::TDbfTable* table, const QString& detail,
                        widgets::DesktopServices& services, QWidget* parent) {
    if (table == nullptr || !table->Active()) {
        return;
    }
    if (!services.confirm(parent, store::shownText(store::texts::kConfirmTitle),
                          store::shownText(store::texts::kDeleteQuestion), detail,
                          widgets::DesktopServices::DefaultAnswer::No)) {
        return;
    }
    deleteUnlessHeldElsewhere(*table, services, parent);
}

QString mainIssueDeleteDetail(const IssueEditorContext& context) {
    engine::TDbfTable* maindb = context.maindb;
    if (!hasCurrentRecord(maindb)) {
        return QString();
    }
    const store::TextCodec codec = codecOf(context);
    const std::string issueId = maindb->GetEditText(mt::ISSUEID);
    const std::optional<std::uint32_t> subIssues =
        context.subdb != nullptr ? countSubIssues(*context.subdb, codec, issueId) : std::nullopt;
    return mainIssueDetail(codec.decode(issueId), codec.decode(maindb->GetEditText(mt::SUBJECT)),
                           subIssues, textsOf(context));
}

QString subIssueDeleteDetail(engine::TDbfTable& subdb, const IssueEditorContext& context) {
    if (!hasCurrentRecord(&subdb)) {
        return QString();
    }
    const store::TextCodec codec = codecOf(context);
    return subIssueDetail(codec.decode(subdb.GetEditText(st::SUBID)),
                          codec.decode(subdb.GetEditText(st::SUBJECT)),
                          codec.decode(subdb.GetEditText(st::ISSUEID)), textsOf(context));
}

}  // namespace quorvel::editors
