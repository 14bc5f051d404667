#include "editors/sub_issue_count.h"

#include "browser/filter_text.h"
#include "browser/table_filter.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/text_codec.h"

namespace quorvel::editors {

namespace st = store::sub_table;

namespace {

std::uint32_t countCarrying(engine::TDbfTable& subdb, const std::string& issueId) {
    std::uint32_t count = 0;
    subdb.ScanVisibleRecords([&](std::uint32_t, const unsigned char* record) {
        if (subdb.FieldTextOf(record, st::ISSUEID) == issueId) {
            ++count;
        }
    });
    return count;
}

}  // namespace

std::optional<std::uint32_t> countSubIssues(engine::TDbfTable& subdb, const store::TextCodec& codec,
                                            const std::string& issueId) {
    if (!subdb.Active()) {
        return std::nullopt;
    }
    const QByteArray narrowed = codec.encode(browser::subIssuesFilter(codec.decode(issueId)));
    if (!subdb.Filtered() || subdb.Filter() == narrowed.toStdString()) {
        return countCarrying(subdb, issueId);
    }
    // The filter (start-up's, another issue's) hides some of them. The grid
    // hears of the two switches once, and shows what it showed.
    browser::ControlsDisabled quiet(subdb);
    subdb.SetFiltered(false);
    std::uint32_t count = 0;
    try {
        count = countCarrying(subdb, issueId);
    } catch (...) {
        subdb.SetFiltered(true);
        throw;
    }
    subdb.SetFiltered(true);
    quiet.resume();
    return count;
}

}  // namespace quorvel::editors
