#pragma once

// Small issue tables for the browser's tests, written with the table engine
// into a temporary program folder.

#include "browser/issue_table_settings.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::browser::testing {

// The fixtures write dates in this pattern.
inline constexpr char kFixtureDateFormat[] = "dd/MM/yyyy";

// One record: field position and text (CP1252 bytes; dates as dd/MM/yyyy).
using Record = std::vector<std::pair<int, std::string>>;

// Any layout, the issue tables' own or one that is wrong on purpose.
inline void writeTable(const QString& path, std::span<const store::FieldDefinition> fields,
                       const std::vector<Record>& records) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const std::string file = QFile::encodeName(path).toStdString();
    {
        engine::TDbfNtxTable creator("creator");
        creator.SetDBFFileName(file);
        for (const auto& field : fields) {
            creator.DBFFieldDefs().Add(field.name, field.type, field.width);
        }
        creator.CreateTable();
    }
    engine::TDbfNtxTable table("writer");
    configureIssueTable(table, kFixtureDateFormat);
    table.SetDBFFileName(file);
    table.Open();
    for (const Record& record : records) {
        table.Append();
        for (const auto& [field, text] : record) {
            table.SetEditText(field, text);
        }
        table.Post();
    }
    table.Close();
}

// A main issue with the fields the browser reads.
inline Record mainIssue(const std::string& id, const std::string& product,
                        const std::string& status = "Open", const std::string& subject = "",
                        const std::string& attachment = "", const std::string& reminder = "") {
    namespace mt = store::main_table;
    // mainIssue("m1", "Odd") yields five fields, with status "Open" and subject "Subject of m1".
    // An empty attachment or reminder is left out altogether, so that field is never set.
    Record record{{mt::ISSUEID, id}, {mt::PRODUCT, product}, {mt::STATUS, status}};
    record.emplace_back(mt::SUBJECT, subject.empty() ? "Subject of " + id : subject);
    record.emplace_back(mt::DETAILS, "Details of " + id);
    if (!attachment.empty()) {
        record.emplace_back(mt::ATTACHMENT, attachment);
    }
    if (!reminder.empty()) {
        record.emplace_back(mt::REMINDERON, reminder);
    }
    return record;
}

// The owner goes into ISSUEID and is the id of the main issue this one belongs to; its own id goes
// into SUBID.
inline Record subIssue(const std::string& owner, const std::string& id,
                       const std::string& attachment = "") {
    namespace st = store::sub_table;
    Record record{{st::ISSUEID, owner},
                  {st::SUBID, id},
                  {st::SUBJECT, "Sub subject " + id},
                  {st::DETAILS, "Sub details " + id},
                  {st::STATUS, "Open"}};
    if (!attachment.empty()) {
        record.emplace_back(st::ATTACHMENT, attachment);
    }
    return record;
}

inline void writeMainTable(const QString& path, const std::vector<Record>& records) {
    writeTable(path, store::main_table::kFields, records);
}

inline void writeSubTable(const QString& path, const std::vector<Record>& records) {
    writeTable(path, store::sub_table::kFields, records);
}

// Opening with WriteOnly truncates, so shorter content leaves nothing of the old file behind. A
// short write counts as a failure and throws.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    }
}

}  // namespace quorvel::browser::testing
