#include "store/issue_stamps.h"

#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "test_folder.h"
#include "tests/support/recording_desktop_services.h"

#include <gtest/gtest.h>

namespace quorvel::store {
namespace {

using testing::TestFolder;

// The comparison is exact, so another case or a trailing blank does not complete the issue. An
// empty status completes it only when the closed status is empty too. Both effects go together.
TEST(CompletedRule, OnlyTheExactClosedStatusCompletesAndClearsTheReminder) {
    const std::tuple<QString, QString, bool> cases[] = {
        {"Closed", "Closed", true},  {"closed", "Closed", false},
        {"CLOSED", "Closed", false}, {"Closed ", "Closed", false},
        {"Open", "Closed", false},   {"", "Closed", false},
        {"Done", "Done", true},      {"", "", true},
    };
    for (const auto& [status, closed, completed] : cases) {
        const StatusChangeEffect effect = statusChangeEffect(status, closed);
        EXPECT_EQ(effect.completed, completed) << status.toStdString();
        EXPECT_EQ(effect.clearReminderTick, completed) << status.toStdString();
    }
}

// A default stands in for an absent key only; a flag stored as empty stays empty. The last write
// uses other case yet reaches the same key, and the same object sees each change without being
// reopened.
TEST(SettingsOfStamps, FlagAndClosedStatusAreReadAfreshWithTheirDefaults) {
    TestFolder folder;
    SettingsFile settings(folder.path("Quorvel.ini"));
    EXPECT_EQ(identificationFlag(settings), "m");
    EXPECT_EQ(closedStatus(settings), "Closed");
    settings.writeString("Settings", "IDFlag", "");
    settings.writeString("Settings", "Closed", "Done");
    EXPECT_EQ(identificationFlag(settings), "");
    EXPECT_EQ(closedStatus(settings), "Done");
    settings.writeString("settings", "idflag", "BUG");
    EXPECT_EQ(identificationFlag(settings), "BUG");
}

TEST(SaveMoment, ReadsTheClockOnceToTheSecond) {
    widgets::RecordingDesktopServices services;
    services.setNow(QDateTime(QDate(2025, 3, 9), QTime(23, 59, 58, 999)));
    const SaveMoment moment = readSaveMoment(services);
    EXPECT_EQ(moment.today, QDate(2025, 3, 9));
    EXPECT_EQ(moment.time, QTime(23, 59, 58));
}

// A one-record main table, open for writing, in a fixed date format.
class StampedTable : public ::testing::Test {
  protected:
    // The record starts with its created fields filled and its modified fields blank, so a test
    // can see both what a mode writes and what it leaves alone.
    void SetUp() override {
        const std::string file = folder_.path("Maindb.dbf").toStdString();
        {
            engine::TDbfNtxTable creator("creator");
            creator.SetDBFFileName(file);
            // Adding the fields in schema order makes the main_table constants valid as field
            // indexes of this table.
            for (const FieldDefinition& f : main_table::kFields) {
                creator.DBFFieldDefs().Add(f.name, f.type, f.width);
            }
            creator.CreateTable();
        }
        table_.SetDBFFileName(file);
        table_.SetAccessMode(table_settings::kAccessMode);
        table_.SetTrimCType(true);
        // A fixed format keeps the expected texts independent of the machine's locale.
        table_.SetShortDateFormat("dd/MM/yyyy");
        table_.Open();
        table_.Append();
        table_.SetEditText(main_table::CREATEDON, "01/02/2020");
        table_.SetEditText(main_table::CREATEDBY, "alice");
        table_.SetEditText(main_table::REPORTEDON, "05/02/2020");
        table_.Post();
        table_.First();
    }

    static constexpr StampFields kStamps{main_table::CREATEDON, main_table::CREATEDBY,
                                         main_table::MODIFIEDON, main_table::MODIFIEDBY};
    TestFolder folder_;
    // Declared after folder_, so the table is destroyed before the folder that holds its file.
    engine::TDbfNtxTable table_{"maindb"};
    TextCodec codec_;
};

TEST_F(StampedTable, AddModeStampsCreatedAndLeavesModified) {
    // writeStamps fills fields of a record already being edited; the caller opens the edit before
    // it and posts after it.
    table_.Edit();
    writeStamps(table_, kStamps, EditorMode::Add, QDate(2025, 3, 9), "bob", codec_);
    table_.Post();
    EXPECT_EQ(table_.GetEditText(main_table::CREATEDON), "09/03/2025");
    EXPECT_EQ(table_.GetEditText(main_table::CREATEDBY), "bob");
    EXPECT_EQ(table_.GetEditText(main_table::MODIFIEDON), "");
    EXPECT_EQ(table_.GetEditText(main_table::MODIFIEDBY), "");
}

// The old creation date and alice must survive; only the modified pair takes the new day and user.
TEST_F(StampedTable, EditModeStampsModifiedAndLeavesCreated) {
    table_.Edit();
    writeStamps(table_, kStamps, EditorMode::Edit, QDate(2025, 3, 9), "bob", codec_);
    table_.Post();
    EXPECT_EQ(table_.GetEditText(main_table::CREATEDON), "01/02/2020");
    EXPECT_EQ(table_.GetEditText(main_table::CREATEDBY), "alice");
    EXPECT_EQ(table_.GetEditText(main_table::MODIFIEDON), "09/03/2025");
    EXPECT_EQ(table_.GetEditText(main_table::MODIFIEDBY), "bob");
}

// The day comes first, so 05/02/2020 is 5 February. A blank date field reads as no value, and in
// the other direction an unticked date or no date becomes empty text.
TEST_F(StampedTable, DatesReadAndWriteInTheTablesFormat) {
    EXPECT_EQ(dateFieldValue(table_, main_table::REPORTEDON), QDate(2020, 2, 5));
    EXPECT_EQ(dateFieldValue(table_, main_table::DUE), std::nullopt);
    EXPECT_EQ(dateFieldText(table_, PickedDate{QDate(2025, 1, 2), true}), "02/01/2025");
    EXPECT_EQ(dateFieldText(table_, PickedDate{QDate(2025, 1, 2), false}), "");
    EXPECT_EQ(dateFieldText(table_, std::optional<QDate>()), "");
}

}  // namespace
}  // namespace quorvel::store
