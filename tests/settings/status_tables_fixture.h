#pragma once

// A status table written with the table engine, for the settings dialog's
// tests.

#include "tests/browser/issue_tables_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace quorvel::settings::testing {

using Status = std::pair<std::string, std::string>;  // name, colour text

inline void writeStatusTable(const QString& path, const std::vector<Status>& statuses) {
    std::vector<browser::testing::Record> records;
    for (const auto& [name, colour] : statuses) {
        records.push_back(
            {{store::status_table::NAME, name}, {store::status_table::COLOR, colour}});
    }
    browser::testing::writeTable(path, store::status_table::kFields, records);
}

// The statuses the file holds now, deleted records left out.
inline std::vector<Status> readStatusTable(const QString& path) {
    engine::TDbfNtxTable table("reader");
    browser::configureIssueTable(table, browser::testing::kFixtureDateFormat);
    table.SetDBFFileName(QFile::encodeName(path).toStdString());
    table.Open();
    std::vector<Status> statuses;
    for (table.First(); !table.Eof(); table.Next()) {
        statuses.emplace_back(table.GetEditText(store::status_table::NAME),
                              table.GetEditText(store::status_table::COLOR));
    }
    table.Close();
    return statuses;
}

}  // namespace quorvel::settings::testing
