#include "editors/visible_field_values.h"

#include "browser/distinct_field_texts.h"
#include "engine/table/dbf_table.h"

#include <memory>

namespace quorvel::editors {

std::vector<QStringList> visibleFieldValues(engine::TDbfTable& table,
                                            const std::vector<int>& fields,
                                            const store::TextCodec& codec) {
    std::vector<std::unique_ptr<browser::DistinctFieldTexts>> gatherers;
    gatherers.reserve(fields.size());
    // A field listed twice gets two gatherers, so entry i of the result belongs to fields[i]. The
    // gatherers start empty before the scan.
    for (int field : fields) {
        table.Fields(field);  // refuses a field the table does not have
        gatherers.push_back(std::make_unique<browser::DistinctFieldTexts>(field, codec));
        gatherers.back()->restart(table);
    }
    table.ScanVisibleRecords([&](std::uint32_t, const unsigned char* record) {
        for (const auto& gatherer : gatherers) {
            gatherer->add(record);
        }
    });
    std::vector<QStringList> values;
    values.reserve(gatherers.size());
    for (const auto& gatherer : gatherers) {
        values.push_back(gatherer->texts());
    }
    return values;
}

}  // namespace quorvel::editors
