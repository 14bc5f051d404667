#include "store/issue_identifier.h"

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "test_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace quorvel::store {
namespace {

using testing::TestFolder;

struct ComposeCase {
    const char* prefix;
    std::uint32_t record;
    QTime time;
    const char* identifier;
};

// Names each case after the identifier it expects.
std::string caseName(const ::testing::TestParamInfo<ComposeCase>& info) {
    // GoogleTest wants unique case names made of letters, digits and underscores. The index keeps
    // them unique, and the loop maps other characters, so case 8 becomes 8_PROJECTX_123456.
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.identifier; *c != '\0'; ++c) {
        // The cast is needed because isalnum is undefined for a negative char.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

class ComposeIdentifier : public ::testing::TestWithParam<ComposeCase> {};

// The record number is written without padding and the time as hhmmss, so m, 1 and 14:05:09 give
// m1140509. The cut comes last: m, 4000000000 and 10:20:30 make 17 characters, of which the first
// 15 remain and the seconds are lost.
TEST_P(ComposeIdentifier, IsPrefixRecordNumberAndSixDigitTimeCutTo15) {
    const ComposeCase& c = GetParam();
    EXPECT_EQ(composeIdentifier(c.prefix, c.record, c.time), QByteArray(c.identifier));
}

// Zero padding keeps times apart: unpadded, 1:11:05 and 11:01:05 would both read 1115, while
// padded they read 011105 and 110105.
INSTANTIATE_TEST_SUITE_P(
    TimesRecordNumbersAndFlags, ComposeIdentifier,
    ::testing::Values(ComposeCase{"m", 1, QTime(14, 5, 9), "m1140509"},
                      ComposeCase{"s", 3, QTime(9, 30, 0), "s3093000"},
                      ComposeCase{"m", 12, QTime(8, 0, 15), "m12080015"},
                      // Times whose digits ran together alike now differ.
                      ComposeCase{"m", 5, QTime(1, 11, 5), "m5011105"},
                      ComposeCase{"m", 5, QTime(11, 1, 5), "m5110105"},
                      ComposeCase{"m", 1000001, QTime(0, 0, 0), "m1000001000000"},
                      ComposeCase{"", 7, QTime(23, 59, 59), "7235959"},
                      ComposeCase{"BUG", 42, QTime(12, 0, 1), "BUG42120001"},
                      // A long flag or record number is cut at the field's width.
                      ComposeCase{"PROJECTX-", 123456, QTime(23, 59, 59), "PROJECTX-123456"},
                      ComposeCase{"m", 4000000000u, QTime(10, 20, 30), "m40000000001020"},
                      ComposeCase{"abcdefghijklmnopq", 1, QTime(1, 2, 3), "abcdefghijklmno"}),
    caseName);

// The counter is appended while there is room, and characters are dropped from the end just as far
// as needed. The 14-character m1000001140509 takes a 1 whole, but for 10 it loses its last digit
// and becomes m10000011405010.
TEST(IdentifierVariant, ReplacesTheTailWithACounterWithin15Characters) {
    const std::tuple<QByteArray, std::uint32_t, QByteArray> cases[] = {
        {"m12140509", 1, "m121405091"},
        {"m12140509", 25, "m1214050925"},
        {"m1000001140509", 1, "m10000011405091"},
        {"m1000001140509", 10, "m10000011405010"},
        {"ABCDEFGHIJKLMNO", 1, "ABCDEFGHIJKLMN1"},
        {"ABCDEFGHIJKLMNO", 10, "ABCDEFGHIJKLM10"},
        {"ABCDEFGHIJKLMNO", 9999999, "ABCDEFGH9999999"},
    };
    for (const auto& [identifier, k, variant] : cases) {
        EXPECT_EQ(identifierVariant(identifier, k), variant) << identifier.toStdString() << k;
        EXPECT_LE(identifierVariant(identifier, k).size(), kIdentifierWidth);
    }
}

// The stem must survive the longest counter tried here. The seven digits of 9999999 leave eight
// characters of a full identifier, so a longer stem for ABCDEFGHIJKLMNO would fail. A lookup
// narrowed to the stem therefore finds these variants too.
TEST(IdentifierVariant, EveryVariantBeginsWithTheStem) {
    for (const QByteArray& identifier : {QByteArray("m1140509"), QByteArray("ABCDEFGHIJKLMNO"),
                                         QByteArray("7"), QByteArray("m100000114050")}) {
        const QByteArray stem = variantStem(identifier);
        EXPECT_TRUE(identifier.startsWith(stem));
        for (std::uint32_t k : {1u, 9u, 10u, 99u, 100u, 12345u, 9999999u}) {
            EXPECT_TRUE(identifierVariant(identifier, k).startsWith(stem))
                << identifier.toStdString() << " " << k;
        }
    }
}

// The plain identifier wins whenever it is free, even if variants of it are held. Otherwise
// counting starts at 1 and stops at the first gap.
TEST(FirstFreeIdentifier, TakesTheFirstVariantNobodyHolds) {
    EXPECT_EQ(firstFreeIdentifier("m1140509", {}), "m1140509");
    EXPECT_EQ(firstFreeIdentifier("m1140509", {"m11405091", "m114050"}), "m1140509");
    EXPECT_EQ(firstFreeIdentifier("m1140509", {"m1140509"}), "m11405091");
    EXPECT_EQ(firstFreeIdentifier("m1140509", {"m1140509", "m11405091", "m11405092"}), "m11405093");
    // With the nine one-digit variants taken, the counter grows to two digits and one more letter
    // gives way: N is dropped and 10 takes the last two places.
    QSet<QByteArray> held{"ABCDEFGHIJKLMNO"};
    for (std::uint32_t k = 1; k <= 9; ++k) {
        held.insert(identifierVariant("ABCDEFGHIJKLMNO", k));
    }
    EXPECT_EQ(firstFreeIdentifier("ABCDEFGHIJKLMNO", held), "ABCDEFGHIJKLM10");
}

// A table of one character field wide enough for identifiers, written with the
// engine as the program opens its tables.
class IdentifierTable : public ::testing::Test {
  protected:
    // The numbers in deleted are record numbers, which start at 1 and follow the order of
    // identifiers.
    void create(const QString& name, const std::vector<std::string>& identifiers,
                const std::vector<std::uint32_t>& deleted = {}) {
        const std::string file = folder_.path(name).toStdString();
        {
            // The creator lives in its own block so that it is gone before the writer opens the
            // same file.
            engine::TDbfNtxTable creator("creator");
            creator.SetDBFFileName(file);
            creator.DBFFieldDefs().Add("SUBJECT", 'C', 20);
            creator.DBFFieldDefs().Add("ISSUEID", 'C', kIdentifierWidth);
            creator.CreateTable();
        }
        engine::TDbfNtxTable writer("writer");
        writer.SetDBFFileName(file);
        writer.SetAccessMode(table_settings::kAccessMode);
        writer.Open();
        for (const std::string& id : identifiers) {
            writer.Append();
            writer.SetEditText(0, "subject " + id);
            // Field indexes start at 0, so ISSUEID is field 1, the number the tests pass along
            // with the table.
            writer.SetEditText(1, id);
            writer.Post();
        }
        for (std::uint32_t recno : deleted) {
            writer.SetRecNo(recno);
            writer.Delete();
        }
        writer.Close();
    }

    void open(engine::TDbfTable& table, const QString& name) {
        table.SetDBFFileName(folder_.path(name).toStdString());
        table.SetAccessMode(table_settings::kAccessMode);
        // Deleted records are hidden from navigation here, which lets a test show that an
        // identifier lookup does not depend on what the cursor can see.
        table.SetSetDeleted(true);
        table.SetTrimCType(true);
        table.Open();
    }

    TestFolder folder_;
};

// Record 1 is deleted and the filter leaves only record 5 visible, yet the identifiers of records
// 2 and 4 are reported. The duplicate m1140509 collapses in the set, and x1140509 is left out
// because it does not begin with m114.
TEST_F(IdentifierTable, HeldIdentifiersCountHiddenRecordsAndLeaveTheCursor) {
    create("Maindb.dbf", {"m1140509", "m11405091 ", "x1140509", "m1140509", "m114"}, {1});
    engine::TDbfNtxTable table("maindb");
    open(table, "Maindb.dbf");
    table.SetFilter("ISSUEID = 'm114'");
    table.SetFiltered(true);
    table.First();
    // The cursor must stand on a known record first, or the later check that it has not moved
    // would prove nothing.
    ASSERT_EQ(table.RecNo(), 5);
    const QSet<QByteArray> held = heldIdentifiers({{&table, 1}}, "m114");
    EXPECT_EQ(held, (QSet<QByteArray>{"m1140509", "m11405091", "m114"}));
    EXPECT_EQ(table.RecNo(), 5);
    EXPECT_EQ(table.State(), engine::TDataSetState::dsBrowse);
}

// The main table holds m3140509 and its variant 1, so variant 2 is next; once the second table is
// listed, that is taken as well and 3 follows. One second later the composed m3140510 is free as
// it stands.
TEST_F(IdentifierTable, UniqueIdentifierAvoidsEveryListedField) {
    create("Maindb.dbf", {"m3140509", "m31405091"});
    create("Subdb.dbf", {"m31405092"});
    engine::TDbfNtxTable maindb("maindb");
    engine::TDbfNtxTable subdb("subdb");
    open(maindb, "Maindb.dbf");
    open(subdb, "Subdb.dbf");
    EXPECT_EQ(uniqueIdentifier("m", 3, QTime(14, 5, 9), {{&maindb, 1}}), "m31405092");
    EXPECT_EQ(uniqueIdentifier("m", 3, QTime(14, 5, 9), {{&maindb, 1}, {&subdb, 1}}), "m31405093");
    EXPECT_EQ(uniqueIdentifier("m", 3, QTime(14, 5, 10), {{&maindb, 1}, {&subdb, 1}}), "m3140510");
    // A closed table holds nothing.
    subdb.Close();
    EXPECT_EQ(uniqueIdentifier("m", 3, QTime(14, 5, 9), {{&maindb, 1}, {&subdb, 1}}), "m31405092");
}

// The table lives in memory and has a single column, hence field index 0. Its 70000 records
// alternate between the plain identifier and variant 1, so the answer is variant 2.
TEST(IdentifierStream, ATableWithoutAFileIsReadThroughItsStream) {
    engine::TDbfNtxTable table("memory");
    table.SetStorageType(engine::TProxyStreamType::pstInnerStream);
    table.SetDBFFileName("memory");
    table.DBFFieldDefs().Add("ISSUEID", 'C', kIdentifierWidth);
    table.CreateTable();
    table.SetAccessMode(table_settings::kAccessMode);
    table.SetTrimCType(true);
    table.Open();
    // More records than one read block holds.
    for (int n = 0; n < 70000; ++n) {
        table.Append();
        table.SetEditText(0, n % 2 == 0 ? "m2140509" : "m21405091");
        table.Post();
    }
    EXPECT_EQ(uniqueIdentifier("m", 2, QTime(14, 5, 9), {{&table, 0}}), "m21405092");
    EXPECT_EQ(heldIdentifiers({{&table, 0}}, "m2"), (QSet<QByteArray>{"m2140509", "m21405091"}));
}

// With no records to read, the composed identifier is returned unchanged; midnight contributes six
// zeros.
TEST_F(IdentifierTable, AnEmptyTableHoldsNothing) {
    create("Maindb.dbf", {});
    engine::TDbfNtxTable maindb("maindb");
    open(maindb, "Maindb.dbf");
    EXPECT_EQ(uniqueIdentifier("m", 1, QTime(0, 0, 0), {{&maindb, 1}}), "m1000000");
}

}  // namespace
}  // namespace quorvel::store
