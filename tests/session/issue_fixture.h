#pragma once

#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"

#include <QString>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::session_testing {

// One main issue of a fixture table: its identifier, product and status; every
// other field stays empty.
struct MainIssue {
    std::string id;
    std::string product;
    std::string status;
};

template <std::size_t N>
inline void createTable(const QString& path, const std::array<store::FieldDefinition, N>& fields,
                        const std::vector<std::vector<std::pair<int, std::string>>>& records) {
    engine::TDbfNtxTable table("fixture");
    table.SetDBFFileName(path.toStdString());
    for (const store::FieldDefinition& field : fields) {
        table.DBFFieldDefs().Add(field.name, field.type, field.width);
    }
    table.CreateTable();
    table.SetAccessMode(store::table_settings::kAccessMode);
    table.Open();
    for (const auto& record : records) {
        table.Append();
        for (const auto& [field, text] : record) {
            table.SetEditText(field, text);
        }
        table.Post();
    }
    table.Close();
}

// Writes a main table at `path` holding `issues` in order.
inline void createMainTable(const QString& path, const std::vector<MainIssue>& issues) {
    namespace m = store::main_table;
    std::vector<std::vector<std::pair<int, std::string>>> records;
    for (const MainIssue& issue : issues) {
        records.push_back(
            {{m::ISSUEID, issue.id}, {m::PRODUCT, issue.product}, {m::STATUS, issue.status}});
    }
    createTable(path, m::kFields, records);
}

// Writes a sub-issue table at `path` with one sub-issue per main identifier.
inline void createSubTable(const QString& path, const std::vector<std::string>& mainIds) {
    namespace s = store::sub_table;
    std::vector<std::vector<std::pair<int, std::string>>> records;
    for (const std::string& id : mainIds) {
        records.push_back({{s::ISSUEID, id}, {s::SUBID, id + "-1"}});
    }
    createTable(path, s::kFields, records);
}

}  // namespace quorvel::session_testing
