#pragma once

// A program folder with an open database for the tests of the issue editors:
// the main and sub-issue tables written with the browser's fixture writer and
// opened as the browser opens them, the settings file, recording desktop
// services with one fixed clock and log-on name, and the main window's product
// list with the browser's hold on it.

#include "browser/issue_table_settings.h"
#include "browser/product_list.h"
#include "editors/issue_editor_context.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::editors::testing {

using browser::testing::Record;

// The clock every test starts with: 9 March 2025, 14:05:09.
inline QDateTime fixedNow() {
    return QDateTime(QDate(2025, 3, 9), QTime(14, 5, 9, 250));
}

// The user every test starts with.
inline constexpr char kLogOnName[] = "carol";

// A day as the fixture tables write dates.
inline std::string dateText(const QDate& date) {
    return date.toString(QString::fromLatin1(browser::testing::kFixtureDateFormat)).toStdString();
}

class EditorHarness {
  public:
    EditorHarness() : folder(dir_.path() + "/prog/") {
        QDir().mkpath(folder + "attachments");
        settings = std::make_unique<store::SettingsFile>(folder + "Quorvel.ini");
        services.setNow(fixedNow());
        services.setLogOnName(QString::fromLatin1(kLogOnName));
    }

    // Writes both tables and opens them.
    void openDatabase(const std::vector<Record>& mainRecords,
                      const std::vector<Record>& subRecords = {}) {
        browser::testing::writeMainTable(folder + "Maindb.dbf", mainRecords);
        browser::testing::writeSubTable(folder + "Subdb.dbf", subRecords);
        open(maindb, "Maindb.dbf");
        open(subdb, "Subdb.dbf");
    }

    void writeFile(const QString& name, const QByteArray& bytes) {
        browser::testing::writeFile(folder + name, bytes);
    }

    QByteArray readFile(const QString& name) const {
        QFile file(folder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What both editors work on.
    IssueEditorContext context() {
        IssueEditorContext c;
        c.programFolder = folder;
        c.settings = settings.get();
        c.services = &services;
        c.codec = &codec;
        c.logOnName = [this] { return services.logOnName(); };
        c.maindb = &maindb;
        c.subdb = &subdb;
        c.selectedProduct = [this] { return productList.selected(); };
        return c;
    }

    // Record n's field as text, read afresh from the file.
    std::string fieldOf(engine::TDbfTable& table, std::uint32_t recno, int field) {
        std::string bytes;
        if (!table.ReadRecordBytes(recno, bytes)) {
            return "<no record>";
        }
        return table.FieldTextOf(bytes, field);
    }

    // Every field of record n as the file holds it, by position; empty when
    // there is no such record.
    std::map<int, std::string> recordOf(engine::TDbfTable& table, std::uint32_t recno) {
        std::string bytes;
        std::map<int, std::string> fields;
        if (table.ReadRecordBytes(recno, bytes)) {
            for (int field = 0; field < table.FieldCount(); ++field) {
                fields[field] = table.FieldTextOf(bytes, field);
            }
        }
        return fields;
    }

  private:
    void open(engine::TDbfTable& table, const char* name) {
        browser::configureIssueTable(table, browser::testing::kFixtureDateFormat);
        table.SetDBFFileName(QFile::encodeName(folder + name).toStdString());
        table.Open();
    }

    QTemporaryDir dir_;

  public:
    QString folder;  // the program folder, with its trailing "/"
    std::unique_ptr<store::SettingsFile> settings;
    widgets::RecordingDesktopServices services;
    store::TextCodec codec;
    QListWidget products;
    // The browser's hold on the list: it gives the selected product to Add
    // and takes in the products of saved issues.
    browser::ProductList productList{products};
    engine::TDbfNtxTable maindb{"maindb"};
    engine::TDbfNtxTable subdb{"subdb"};
};

}  // namespace quorvel::editors::testing
