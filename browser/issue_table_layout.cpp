#include "browser/issue_table_layout.h"

#include "engine/dbf_table.h"
#include "engine/errors.h"

#include <string>
#include <string_view>

namespace quorvel::browser {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return QString::fromLatin1(a.data(), qsizetype(a.size()))
               .compare(QString::fromLatin1(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) ==
           0;
}

// Position of the named field in the table counted from 1, or 0 for none.
int positionOf(const engine::TDbfTable& table, std::string_view name) {
    for (int i = 0; i < table.FieldCount(); ++i) {
        if (sameName(table.Fields(i).Name, name)) {
            return i + 1;
        }
    }
    return 0;
}

}  // namespace

void checkIssueTableLayout(const engine::TDbfTable& table,
                           std::span<const store::FieldDefinition> layout,
                           const QString& fileName) {
    const std::string file = fileName.toStdString();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const int wanted = static_cast<int>(i) + 1;
        const char* name = layout[i].name;
        if (wanted <= table.FieldCount() && sameName(table.Fields(wanted - 1).Name, name)) {
            continue;
        }
        const int found = positionOf(table, name);
        if (found == 0) {
            throw Exception(file + " has no field " + name);
        }
        throw Exception(file + " has the field " + name + " at position " + std::to_string(found) +
                        " instead of " + std::to_string(wanted));
    }
}

}  // namespace quorvel::browser
