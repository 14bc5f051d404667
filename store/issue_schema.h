#pragma once

// The layouts of the issue database's tables. Every reader and writer selects a
// field by its position in the record, never by its name: a table whose fields
// stand in another order is read wrongly. The names matter only to filter texts,
// column titles and export. Free of Qt, so the command-line tool can use it.

#include <array>
#include <cstddef>

#include "engine/table/program_table_settings.h"

namespace quorvel::store {

struct FieldDefinition {
    const char* name;
    char type;  // 'C' character, 'D' date
    int width;  // bytes in the record
};

// Byte offset of a field in the record; byte 0 is the deletion flag.
template <std::size_t N>
constexpr int fieldOffset(const std::array<FieldDefinition, N>& fields, std::size_t position) {
    int offset = 1;
    for (std::size_t i = 0; i < position; ++i) {
        offset += fields[i].width;
    }
    return offset;
}

// Record length: the deletion flag and every field.
template <std::size_t N>
constexpr int recordLength(const std::array<FieldDefinition, N>& fields) {
    return fieldOffset(fields, N);
}

// File names, looked up in their folder without regard to letter case.
inline constexpr char kMainTableFile[] = "Maindb.dbf";       // in the database folder
inline constexpr char kSubTableFile[] = "Subdb.dbf";         // beside the main table
inline constexpr char kStatusTableFile[] = "status.dbf";     // in the program folder
inline constexpr char kPriorityListFile[] = "priority.dat";  // list files: program folder
inline constexpr char kSeverityListFile[] = "severity.dat";
inline constexpr char kResultListFile[] = "result.dat";
inline constexpr char kStatusListFile[] = "status.dat";
inline constexpr char kAttachmentsFolder[] = "attachments";  // start of the picker
inline constexpr char kMainLayoutFile[] = "maingrd.dat";     // column layouts: program folder
inline constexpr char kSubLayoutFile[] = "subgrd.dat";

// The main table, Maindb.dbf: one record per main issue.
namespace main_table {

enum Field : int {
    ISSUEID = 0,
    PRODUCT,
    VERSION,
    COMPONENT,
    SUBJECT,
    DETAILS,
    CATEGORY,
    PRIORITY,
    SEVERITY,
    REPORTEDON,
    REPORTEDBY,
    ASSIGNED,
    DUE,
    STARTED,
    FINISHED,
    AVAILABLE,
    ATTACHMENT,
    RESULT,
    STATUS,
    COMPLETED,
    CREATEDON,
    CREATEDBY,
    MODIFIEDON,
    MODIFIEDBY,
    REMINDERON,
};

inline constexpr std::array<FieldDefinition, 25> kFields{{
    {"ISSUEID", 'C', 15},   {"PRODUCT", 'C', 40},     {"VERSION", 'C', 10},
    {"COMPONENT", 'C', 25}, {"SUBJECT", 'C', 80},     {"DETAILS", 'C', 200},
    {"CATEGORY", 'C', 20},  {"PRIORITY", 'C', 20},    {"SEVERITY", 'C', 20},
    {"REPORTEDON", 'D', 8}, {"REPORTEDBY", 'C', 50},  {"ASSIGNED", 'C', 50},
    {"DUE", 'D', 8},        {"STARTED", 'D', 8},      {"FINISHED", 'D', 8},
    {"AVAILABLE", 'C', 10}, {"ATTACHMENT", 'C', 150}, {"RESULT", 'C', 25},
    {"STATUS", 'C', 20},    {"COMPLETED", 'D', 8},    {"CREATEDON", 'D', 8},
    {"CREATEDBY", 'C', 50}, {"MODIFIEDON", 'D', 8},   {"MODIFIEDBY", 'C', 50},
    {"REMINDERON", 'D', 8},
}};

inline constexpr int kRecordLength = 900;
static_assert(recordLength(kFields) == kRecordLength);
static_assert(REMINDERON + 1 == static_cast<int>(kFields.size()));

}  // namespace main_table

// The sub-issue table, Subdb.dbf: a sub-issue belongs to the main issue with the
// same ISSUEID.
namespace sub_table {

enum Field : int {
    ISSUEID = 0,
    SUBID,
    SUBJECT,
    DETAILS,
    PRIORITY,
    ASSIGNED,
    DUE,
    STARTED,
    FINISHED,
    ATTACHMENT,
    STATUS,
    COMPLETED,
    CREATEDON,
    CREATEDBY,
    MODIFIEDON,
    MODIFIEDBY,
    REMINDERON,
};

inline constexpr std::array<FieldDefinition, 17> kFields{{
    {"ISSUEID", 'C', 15},
    {"SUBID", 'C', 15},
    {"SUBJECT", 'C', 80},
    {"DETAILS", 'C', 200},
    {"PRIORITY", 'C', 20},
    {"ASSIGNED", 'C', 50},
    {"DUE", 'D', 8},
    {"STARTED", 'D', 8},
    {"FINISHED", 'D', 8},
    {"ATTACHMENT", 'C', 150},
    {"STATUS", 'C', 20},
    {"COMPLETED", 'D', 8},
    {"CREATEDON", 'D', 8},
    {"CREATEDBY", 'C', 50},
    {"MODIFIEDON", 'D', 8},
    {"MODIFIEDBY", 'C', 50},
    {"REMINDERON", 'D', 8},
}};

inline constexpr int kRecordLength = 707;
static_assert(recordLength(kFields) == kRecordLength);
static_assert(REMINDERON + 1 == static_cast<int>(kFields.size()));

}  // namespace sub_table

// The status table, status.dbf: the status name and its colour text. Further
// fields of a table made elsewhere are shown and otherwise ignored.
namespace status_table {

enum Field : int {
    NAME = 0,
    COLOR,
};

// The colour field holds the longest colour text, "clInactiveCaptionText".
inline constexpr std::array<FieldDefinition, 2> kFields{{
    {"NAME", 'C', 20},
    {"COLOR", 'C', 21},
}};

inline constexpr int kRecordLength = 42;
static_assert(recordLength(kFields) == kRecordLength);

}  // namespace status_table

// How the three tables are opened: engine/program_table_settings.h.
namespace table_settings {
inline constexpr int kAccessMode = engine::program_table::kAccessMode;  // 18
}  // namespace table_settings

}  // namespace quorvel::store
