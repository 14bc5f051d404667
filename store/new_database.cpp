#include "store/new_database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <span>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "engine/table/program_table_settings.h"
#include "store/issue_schema.h"
#include "store/new_table.h"

namespace quorvel::store {

namespace {

// Creating a table writes no date; the table objects only need some format.
constexpr char kUnusedDateFormat[] = "yyyy-MM-dd";

void createIssueTable(const std::string& path, const char* tableName,
                      std::span<const FieldDefinition> layout) {
    engine::TDbfNtxTable table(tableName);
    engine::configureProgramTable(table, kUnusedDateFormat);
    table.SetDBFFileName(path);
    for (const FieldDefinition& field : layout) {
        table.DBFFieldDefs().Add(field.name, field.type, field.width);
    }
    createNewTableFile(table);
}

}  // namespace

NewIssueDatabase createIssueDatabase(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw Exception("Folder \"" + folder + "\" does not exist");
    }
    const std::string takenMain = existingNameIgnoringCase(folder, kMainTableFile);
    if (!takenMain.empty()) {
        throw Exception("File \"" + joinedPath(folder, takenMain) + "\" already exists");
    }
    NewIssueDatabase made;
    const std::string keptSub = existingNameIgnoringCase(folder, kSubTableFile);
    const std::string subPath = joinedPath(folder, kSubTableFile);
    // The sub-issue table comes first: a folder is taken for a database by
    // its main table, so one left half made by a crash in between is never
    // taken for a whole database.
    if (keptSub.empty()) {
        createIssueTable(subPath, "subdb", sub_table::kFields);
    } else {
        made.kept.push_back(keptSub);
    }
    try {
        createIssueTable(joinedPath(folder, kMainTableFile), "maindb", main_table::kFields);
    } catch (...) {
        if (keptSub.empty()) {
            ::unlink(subPath.c_str());
        }
        throw;
    }
    made.created.push_back(kMainTableFile);
    if (keptSub.empty()) {
        made.created.push_back(kSubTableFile);
    }
    return made;
}

}  // namespace quorvel::store
