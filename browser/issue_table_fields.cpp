#include "browser/issue_table_fields.h"

#include "engine/errors.h"
#include "engine/table/dbf_table.h"

#include <string>

namespace quorvel::browser {

void checkIssueTableFields(const engine::TDbfTable& table,
                           std::span<const store::FieldDefinition> layout,
                           const QString& fileName) {
    for (const store::FieldDefinition& field : layout) {
        // The engine finds a field by name in any letter case.
        if (table.FindFieldIndex(field.name) < 0) {
            throw Exception(fileName.toStdString() + " has no field " + field.name);
        }
    }
}

}  // namespace quorvel::browser
