#pragma once

// A program folder with a main table, a sub-issue table and list files, the two
// tables open as the main window opens them, and a sub-issue editor working on
// them with recording desktop services.

#include "browser/issue_table_settings.h"
#include "editors/tsubissuefrm.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace quorvel::editors::testing {

using browser::testing::Record;

class SubEditorFixture {
  public:
    SubEditorFixture(const std::vector<Record>& mainIssues, const std::vector<Record>& subIssues)
        : programFolder(dir.path() + "/"),
          settings(programFolder + "Quorvel.ini"),
          maindb("maindb"),
          subdb("subdb") {
        browser::testing::writeMainTable(programFolder + "Maindb.dbf", mainIssues);
        browser::testing::writeSubTable(programFolder + "Subdb.dbf", subIssues);
        for (engine::TDbfTable* table : {&maindb, &subdb}) {
            browser::configureIssueTable(*table, browser::testing::kFixtureDateFormat);
        }
        maindb.SetDBFFileName(QFile::encodeName(programFolder + "Maindb.dbf").toStdString());
        subdb.SetDBFFileName(QFile::encodeName(programFolder + "Subdb.dbf").toStdString());
        maindb.Open();
        subdb.Open();
        services.setNow(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
        services.setLogOnName("alice");
        IssueEditorContext context;
        context.maindb = &maindb;
        context.subdb = &subdb;
        context.codec = &codec;
        context.settings = &settings;
        context.services = &services;
        context.programFolder = programFolder;
        context.logOnName = [this] { return services.logOnName(); };
        editor.setContext(context);
    }

    ~SubEditorFixture() {
        editor.hide();
        maindb.Close();
        subdb.Close();
    }

    void writeList(const char* name, const QByteArray& bytes) {
        browser::testing::writeFile(programFolder + name, bytes);
    }

    QByteArray readFile(const char* name) const {
        QFile file(programFolder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every field of record `recno` of the sub-issue table as the file holds
    // it, by position; empty when there is no such record.
    std::map<int, std::string> subRecord(std::uint32_t recno) {
        std::string bytes;
        std::map<int, std::string> fields;
        if (subdb.ReadRecordBytes(recno, bytes)) {
            for (int field = 0; field < subdb.FieldCount(); ++field) {
                fields[field] = subdb.FieldTextOf(bytes, field);
            }
        }
        return fields;
    }

    QTemporaryDir dir;
    QString programFolder;
    store::SettingsFile settings;
    store::RecordingDesktopServices services;
    store::TextCodec codec;
    engine::TDbfNtxTable maindb;
    engine::TDbfNtxTable subdb;
    Tsubissuefrm editor;
};

}  // namespace quorvel::editors::testing
