#pragma once

// A program folder with an open database for the editors' tests: the main and
// sub-issue tables open as the browser opens them, the settings file, recording
// desktop services with a fixed clock and log-on name, and a product list.

#include "browser/issue_table_settings.h"
#include "browser/product_list.h"
#include "editors/issue_editor_context.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/recording_desktop_services.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace quorvel::editors::testing {

using browser::testing::Record;

// The clock every test starts with: 9 March 2025, 14:05:09.
inline QDateTime fixedNow() {
    return QDateTime(QDate(2025, 3, 9), QTime(14, 5, 9, 250));
}

class EditorHarness {
  public:
    EditorHarness() : folder(dir_.path() + "/prog/") {
        QDir().mkpath(folder + "attachments");
        settings = std::make_unique<store::SettingsFile>(folder + "Quorvel.ini");
        services.setNow(fixedNow());
        services.setLogOnName("carol");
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

    IssueEditorContext context() {
        IssueEditorContext c;
        c.programFolder = folder;
        c.settings = settings.get();
        c.services = &services;
        c.codec = &codec;
        c.logOnName = [this] { return services.logOnName(); };
        c.maindb = &maindb;
        c.subdb = &subdb;
        c.productList = &products;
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
    store::RecordingDesktopServices services;
    store::TextCodec codec;
    QListWidget products;
    // The browser's hold on the list, which takes in the products of saved
    // issues.
    browser::ProductList productList{products};
    engine::TDbfNtxTable maindb{"maindb"};
    engine::TDbfNtxTable subdb{"subdb"};
};

}  // namespace quorvel::editors::testing
