#include <gtest/gtest.h>

#include <set>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;
using quorvel::test::failureOf;

namespace {

// The base image for several reading tests. A record takes 14 bytes: the deletion flag, 5 for NAME
// and 8 for DAY. With two descriptors and the terminator the header is 32 + 2 * 32 + 1 = 97 bytes,
// and tests that patch offsets rely on this layout. Each string must fill its fields exactly,
// which is why "beta" carries a trailing blank; without it the date would start one byte early.
TableBytes threeNames() {
    TableBytes t;
    t.fields = {{"NAME", 'C', 5}, {"DAY", 'D', 8}};
    t.records = {record("alpha20090101"), record("beta 20100202"), record("gamma20110303")};
    return t;
}

// Collects field 0 from the first record to the end and leaves the table at Eof, so a caller that
// needs a current record must move again. The blank that pads "beta " in the file is gone from the
// text returned here.
std::vector<std::string> walkNames(TDbfTable& table) {
    std::vector<std::string> names;
    for (table.First(); !table.Eof(); table.Next()) {
        names.push_back(table.GetEditText(0));
    }
    return names;
}

}  // namespace

// The count must come from the bytes after the header, divided by the record length and rounded
// down. In the plain case the file has 97 + 3 * 14 + 1 = 140 bytes, and (140 - 97) / 14 gives 3
// with one byte left over for the end marker. The walk proves as well that the records start at
// the right byte.
TEST(DbfFormat, RecordsFollowTheHeaderLengthFieldAndCountFollowsFileSize) {
    struct Case {
        const char* what;
        // A 0x1A here makes the header 98 bytes instead of 97. A reader that computed the start of
        // the records from the number of fields would be one byte off, so the header length field
        // has to decide.
        std::string afterTerminator;
        bool endMarker;
        // These bytes must stay shorter than one record together with the marker. The longest case
        // has 1 + 11 = 12 bytes, under the 14 that would count as a fourth record.
        std::string trailing;  // bytes appended after everything
        // Just the last two rows choose a count, 99 and 1, that disagrees with the three records
        // present. RecordCount must still answer 3 for both.
        int headerCount;
    };
    const Case cases[] = {
        {"header 32n+33, marker", "", true, "", -1},
        {"header 32n+34 as CreateTable writes", "\x1A", true, "", -1},
        {"no end-of-file marker", "", false, "", -1},
        {"partial last record", "", false, "xyz", -1},
        {"partial record after marker", "\x1A", true, "abcdefghijk", -1},
        {"header count too high", "", true, "", 99},
        {"header count too low", "", true, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        TableBytes t = threeNames();
        t.afterTerminator = c.afterTerminator;
        t.endMarker = c.endMarker;
        t.headerCount = c.headerCount;
        writeFile(dir.file("t.dbf"), t.build() + c.trailing);
        TDbfNtxTable table("maindb");
        configureAsProgram(table, dir.file("t.dbf"));
        table.Open();
        EXPECT_EQ(table.RecordCount(), 3u);
        EXPECT_EQ(walkNames(table), (std::vector<std::string>{"alpha", "beta", "gamma"}));
        table.Close();
    }
}

// Reading ignores a wrong header count, but Post of a new record has to store the real one. The
// file claims 99 and holds 3 records, so after the append the field at byte 4 must be 4, not 100.
TEST(DbfFormat, AnAddedRecordCorrectsAWrongHeaderCount) {
    TempFolder dir;
    TableBytes t = threeNames();
    t.headerCount = 99;
    writeFile(dir.file("t.dbf"), t.build());
    TDbfNtxTable table("maindb");
    configureAsProgram(table, dir.file("t.dbf"));
    table.Open();
    table.Append();
    table.SetEditText(0, "delta");
    table.Post();
    table.Close();
    const std::string bytes = readFile(dir.file("t.dbf"));
    EXPECT_EQ(getU32(bytes, 4), 4u);
    // Everything else of the header is kept as read.
    const std::string original = t.build();
    // Bytes 4 to 7 hold the count and are left out of the comparison. Bytes 0 to 3 and 8 to 31
    // must equal the image as first built, so adding a record may not touch the version byte, the
    // date or the lengths.
    EXPECT_EQ(bytes.substr(0, 4), original.substr(0, 4));
    EXPECT_EQ(bytes.substr(8, 24), original.substr(8, 24));
}

// Opening must replace what DBFFieldDefs held with what the file says, and must work out the
// offsets by adding up lengths. The mixed-case names in the descriptors come back in upper case.
TEST(DbfFormat, FieldDefinitionsAreRebuiltFromTheDescriptors) {
    TempFolder dir;
    TableBytes t;
    t.fields = {{"issueid", 'C', 15},
                {"Amount", 'N', 10, 2},
                {"COUNT", 'N', 12},
                {"OK", 'L', 1},
                {"WIDE", 'C', 300}};
    // The pieces must add up to the field widths, 15 + 10 + 12 + 1 + 300, because the record has
    // no separators. COUNT is left blank on purpose, for the null check further down.
    t.records = {record(pad("ID-1", 15) + "     12.50" + pad("", 12) + "T" + pad("w", 300))};
    writeFile(dir.file("t.dbf"), t.build());
    TDbfTable table("t");
    table.SetDBFFileName(dir.file("t.dbf"));
    // A definition set before Open must not survive it. If it did, the field count would be 6 or
    // the first field would have the wrong name.
    table.DBFFieldDefs().Add("IGNORED", 'C', 3);
    table.Open();
    ASSERT_EQ(table.FieldCount(), 5);
    struct Expect {
        const char* name;
        char type;
        int len;
        int dec;
        int offset;
        int offsetHD;
        FieldType dataType;
    };
    // Offsets start at 1 because byte 0 of a record is the deletion flag, then grow by each
    // length: 1 + 15 = 16, 16 + 10 = 26, 26 + 12 = 38, 38 + 1 = 39. The header offsets grow by 32,
    // the size of a descriptor. Two N fields get different data types here: AMOUNT with decimals
    // is a float, COUNT without them an integer.
    const Expect expect[] = {{"ISSUEID", 'C', 15, 0, 1, 32, FieldType::ftString},
                             {"AMOUNT", 'N', 10, 2, 16, 64, FieldType::ftFloat},
                             {"COUNT", 'N', 12, 0, 26, 96, FieldType::ftLargeint},
                             {"OK", 'L', 1, 0, 38, 128, FieldType::ftBoolean},
                             {"WIDE", 'C', 300, 0, 39, 160, FieldType::ftString}};
    for (int i = 0; i < 5; ++i) {
        const TDbfFieldDef& f = table.Fields(i);
        EXPECT_EQ(f.Name, expect[i].name);
        EXPECT_EQ(f.field_type, expect[i].type);
        EXPECT_EQ(f.len, expect[i].len);
        EXPECT_EQ(f.dec, expect[i].dec);
        EXPECT_EQ(f.Offset, expect[i].offset);
        EXPECT_EQ(f.OffsetHD, expect[i].offsetHD);
        EXPECT_EQ(f.DataType(), expect[i].dataType);
        EXPECT_EQ(f.extend_type, dbftUndefined);
        EXPECT_EQ(table.findField(expect[i].name)->offset, expect[i].offset);
    }
    // Lookup by name ignores case and yields the field's index.
    EXPECT_EQ(table.FieldByName("issueID"), 0);
    EXPECT_EQ(table.GetEditText(1), "12.50");
    EXPECT_EQ(table.GetEditText(3), "True");
    // A numeric field of blanks counts as null, not as zero.
    EXPECT_TRUE(table.IsFieldNull(2));
    // The two lookups treat an unknown name differently: findField returns a null pointer, while
    // FieldByName raises an error that names the table and the field. Callers of findField have to
    // test the result.
    EXPECT_EQ(table.findField("nosuch"), nullptr);
    EXPECT_EQ(failureOf([&] { table.FieldByName("NOSUCH"); }),
              "EDatabaseError: t: Field 'NOSUCH' not found");
    table.Close();
    // Field definitions can be read only while the table is open, so code that keeps an index past
    // Close gets this error.
    EXPECT_EQ(failureOf([&] { table.Fields(0); }),
              "EDatabaseError: TDbfTable.InternalInitFieldDefs: Can not define fields while "
              "DataSet is closed!");
}

// All 256 values of the first byte are tried, so a version added to the engine by accident fails
// here as much as one that was lost. Values outside the map must be refused with the "not DBF
// file" message, and the table must stay inactive.
TEST(DbfFormat, VersionByteTableIsAppliedToEveryByte) {
    const std::map<int, xBaseVersion> accepted = {
        {0x03, xBaseVersion::xBaseIII},      {0x04, xBaseVersion::xBaseVII},
        {0x07, xBaseVersion::xClipper},      {0x30, xBaseVersion::xVisualFoxPro},
        {0x31, xBaseVersion::xVisualFoxPro}, {0x7B, xBaseVersion::xBaseIV},
        {0x8E, xBaseVersion::xBaseIV},       {0x8B, xBaseVersion::xBaseIV},
        {0x83, xBaseVersion::xBaseIII},      {0x8C, xBaseVersion::xBaseVII},
        {0xF5, xBaseVersion::xFoxPro}};
    TempFolder dir;
    const std::string path = dir.file("v.dbf");
    TableBytes t = threeNames();
    // Taken before the loop and compared after it, so a file handle leaked by either a successful
    // Open or a refused one shows up as a higher number.
    const int descriptorsBefore = openDescriptorCount();
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        t.version = static_cast<unsigned char>(byte);
        std::string bytes = t.build();
        // These two versions have a different header layout, so the image from build() cannot be
        // used for them and is assembled again below.
        const bool baseVII = byte == 0x04 || byte == 0x8C;
        if (baseVII) {
            // dBASE 7 layout: a 36-byte block and 48-byte descriptors.
            std::string s = bytes.substr(0, 32) + std::string(36, '\0');
            for (const auto& f : t.fields) {
                std::string d(48, '\0');
                // In this layout the name field takes 32 bytes, so the type moves to byte 32 and
                // the length to byte 33, where the shorter descriptor has them at 11 and 16.
                d.replace(0, f.name.size(), f.name);
                d[32] = f.type;
                d[33] = static_cast<char>(f.len);
                s += d;
            }
            s += '\x0D';
            // The header length has to be stored before the records are added, while the size of
            // the string still equals the header: 32 + 36 + 2 * 48 + 1 = 165.
            putU16(s, 8, static_cast<unsigned>(s.size()));
            for (const auto& r : t.records)
                s += r;
            bytes = s;
        }
        writeFile(path, bytes);
        TDbfTable table("t");
        table.SetDBFFileName(path);
        auto it = accepted.find(byte);
        if (it != accepted.end()) {
            table.Open();
            EXPECT_EQ(table.DbfVersion(), it->second);
            EXPECT_EQ(table.RecordCount(), 3u);
            table.First();
            EXPECT_EQ(table.GetEditText(0), "alpha");
            table.Close();
        } else {
            EXPECT_EQ(
                failureOf([&] { table.Open(); }),
                "EDatabaseError: TDbfTable.InternalOpen: File \"" + path + "\" is not DBF file");
            EXPECT_FALSE(table.Active());
        }
    }
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

// Each case damages one sound image in a way that must stop Open before any record is read. The
// message has to name the file and the reason, and the table must be left closed with no current
// record.
TEST(DbfFormat, BrokenFilesAreRefusedWithAMessageNamingTheFile) {
    const std::string base = threeNames().build();
    // The helpers take the image by value and return the changed copy, so base stays intact and
    // calls can be nested to damage several bytes at once.
    auto withU16 = [](std::string s, size_t at, unsigned v) {
        putU16(s, at, v);
        return s;
    };
    auto withByte = [](std::string s, size_t at, char v) {
        s[at] = v;
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* expectedTail;
    };
    // For the base image this is 97. One less, 96, ends the header right after the second
    // descriptor and leaves no room for the 0x0D. The value 80 cuts through the second descriptor,
    // which covers bytes 64 to 95. A record length of 5 cannot hold the 14 bytes of flag and
    // fields, and a header length of 33 leaves room for the terminator alone.
    const unsigned hl = threeNames().headerLength();
    const std::vector<Case> cases = {
        {"empty file", "", "is not DBF file"},
        {"shorter than a header", base.substr(0, 31), "is not DBF file"},
        {"header length beyond the file", withU16(base, 8, 5000),
         "header length runs past the end of the file"},
        {"record length 0", withU16(base, 10, 0), "the record length is 0"},
        {"no terminator before the header length", withU16(base, 8, hl - 1),
         "the field descriptors have no terminator"},
        {"descriptor area runs past the header", withU16(base, 8, 80),
         "a field descriptor runs past the header"},
        {"fields wider than the record", withU16(base, 10, 5),
         "the fields do not fit in the record length"},
        {"no fields at all", withByte(withU16(base, 8, 33), 32, '\x0D'), "it has no fields"},
        {"unknown field letter", withByte(base, 32 + 11, 'Q'),
         "field \"NAME\" has the unknown type \"Q\""},
        // Control bytes of the file are shown, never copied into the message.
        {"control characters in a name and a type",
         withByte(withByte(withByte(base, 32 + 2, '\n'), 32 + 3, '\x7F'), 32 + 11, '\n'),
         "field \"NA\\x0A\\x7F\" has the unknown type \"\\x0A\""},
        {"NUL type", withByte(base, 32 + 11, '\0'),
         "field \"NAME\" has the unknown type \"\\x00\""},
    };
    TempFolder dir;
    const std::string path = dir.file("bad.dbf");
    const int descriptorsBefore = openDescriptorCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        TDbfTable table("t");
        table.SetDBFFileName(path);
        const std::string message = failureOf([&] { table.Open(); });
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the error class.
        EXPECT_EQ(message.rfind("EDatabaseError: ", 0), 0u) << message;
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.expectedTail), std::string::npos) << message;
        // The length 4 is needed because the set contains a NUL; without it the string would end
        // there and neither NUL nor 0x7F would be looked for.
        EXPECT_EQ(message.find_first_of(std::string("\n\r\0\x7F", 4)), std::string::npos);
        EXPECT_FALSE(table.Active());
        EXPECT_EQ(table.RecNo(), -1);
    }
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

// Whether a field letter is allowed depends on the version byte, so letters are paired with a
// version on either side of their limit: P is refused under 0x8B and opens under 0xF5, T is
// refused under 0xF5 and opens under 0x30. The M case opens although only the DBF file was written
// to the folder.
TEST(DbfFormat, FieldKindsTheFormatCannotHoldAreRefusedAtOpen) {
    struct Case {
        unsigned char version;
        char letter;
        const char* message;  // nullptr: opens
    };
    const Case cases[] = {
        {0x03, 'I',
         "TDbfTable.HiddenInitFieldDefs: DBF Version must be greater then xBaseV for field type "
         "\"+\", \"I\", \"O\" and \"@\"!"},
        {0x03, '@',
         "TDbfTable.HiddenInitFieldDefs: DBF Version must be greater then xBaseV for field type "
         "\"+\", \"I\", \"O\" and \"@\"!"},
        {0x30, 'I', nullptr},
        {0x03, 'B',
         "TDbfTable.HiddenInitFieldDefs: DBF Version must be greater then xBaseIII for field "
         "type \"B\" and \"G\"!"},
        {0x8B, 'G', nullptr},
        {0x8B, 'P',
         "TDbfTable.HiddenInitFieldDefs: DBF Version must be xFoxPro or greater for field type "
         "\"P\"!"},
        {0xF5, 'P', nullptr},
        {0xF5, 'T',
         "TDbfTable.HiddenInitFieldDefs: DBF Version must be xVisualFoxPro or greater for field "
         "type \"T\"!"},
        {0xF5, 'Y',
         "TDbfTable.HiddenInitFieldDefs: DBF Version must be xVisualFoxPro or greater for field "
         "type \"Y\"!"},
        {0x30, 'T', nullptr},
        {0x03, 'M', nullptr},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " in version " + std::to_string(c.version));
        TableBytes t;
        t.version = c.version;
        const int width = std::string("MBGP").find(c.letter) != std::string::npos ? 10
                          : c.letter == 'I'                                       ? 4
                                                                                  : 8;
        t.fields = {{"NAME", 'C', 5}, {"X", c.letter, width}};
        t.records = {record("alpha" + std::string(static_cast<size_t>(width), ' '))};
        writeFile(dir.file("k.dbf"), t.build());
        TDbfTable table("t");
        table.SetDBFFileName(dir.file("k.dbf"));
        if (c.message == nullptr) {
            table.Open();
            EXPECT_EQ(table.Fields(1).len, width);
            table.Close();
        } else {
            EXPECT_EQ(failureOf([&] { table.Open(); }),
                      std::string("EDatabaseError: ") + c.message);
            EXPECT_FALSE(table.Active());
        }
    }
}

// A failed Open must have no side effects: it may not create the missing file, and the table
// object must remain usable once the cause is removed.
TEST(DbfFormat, OpenRefusesMissingFilesAndTooSmallBuffers) {
    TempFolder dir;
    TDbfTable missing("t");
    missing.SetDBFFileName(dir.file("none.dbf"));
    EXPECT_EQ(
        failureOf([&] { missing.Open(); }),
        "EDatabaseError: TDbfTable.InternalOpen: Open error \"" + dir.file("none.dbf") + "\"");
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.dbf")));

    TableBytes wide;
    // With the deletion flag the record is 4097 bytes, more than the buffer the table starts with.
    // After SetBufferSize(8192) the same object opens the same file.
    wide.fields = {{"BIG", 'C', 4096}};
    wide.records = {record(std::string(4096, 'x'))};
    writeFile(dir.file("wide.dbf"), wide.build());
    TDbfTable table("t");
    table.SetDBFFileName(dir.file("wide.dbf"));
    EXPECT_EQ(failureOf([&] { table.Open(); }),
              "EDatabaseError: TDbfTable.InternalOpen: BufferSize too small!");
    EXPECT_FALSE(table.Active());
    table.SetBufferSize(8192);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 1u);
}

// The size is 32 + 2 * 32 + 1 + 1: main header, two descriptors, the 0x0D terminator and a 0x1A.
// The header length field counts that last byte too, so it equals the whole file while there are
// no records. The record length is 1 + 15 + 8 = 24.
TEST(DbfCreate, TwoFieldTableIsNinetyEightBytes) {
    TempFolder dir;
    TDbfTable table("t");
    table.SetDBFFileName(dir.file("new.dbf"));
    table.DBFFieldDefs().Add("SUBJECT", 'C', 15);
    table.DBFFieldDefs().Add("DUE", 'D', 8);
    table.CreateTable();
    const std::string bytes = readFile(dir.file("new.dbf"));
    ASSERT_EQ(bytes.size(), 98u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x03);
    EXPECT_EQ(getU32(bytes, 4), 0u);
    EXPECT_EQ(getU16(bytes, 8), 98u);
    EXPECT_EQ(getU16(bytes, 10), 24u);
    EXPECT_EQ(bytes.substr(96), "\x0D\x1A");
    EXPECT_EQ(bytes.substr(12, 20), std::string(20, '\0'));
    // First descriptor, byte by byte.
    const std::string d = bytes.substr(32, 32);
    // The expected strings are built with an explicit length, as they contain NUL bytes at which a
    // plain literal would be cut short.
    EXPECT_EQ(d.substr(0, 11), std::string("SUBJECT\0\0\0\0", 11));
    EXPECT_EQ(d[11], 'C');
    EXPECT_EQ(static_cast<unsigned char>(d[12]), 59);
    EXPECT_EQ(d.substr(13, 3), std::string(3, '\0'));
    EXPECT_EQ(d[16], 15);
    EXPECT_EQ(d[17], 0);
    EXPECT_EQ(d[18], 0);
    EXPECT_EQ(d.substr(19, 5), std::string("\x01\0\0\0\x01", 5));
    EXPECT_EQ(d.substr(24), std::string(8, '\0'));
    EXPECT_EQ(bytes[64 + 11], 'D');
    EXPECT_EQ(bytes[64 + 16], 8);

    // Read and write access, held exclusively. The new table must open empty: at Eof at once, and
    // with no current record.
    table.SetAccessMode(18);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0u);
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), -1);
}

// A C field wider than 255 uses the decimals byte as the high byte of its length: 300 is 0x012C,
// stored as 0x2C at byte 16 and 0x01 at byte 17. In an N field byte 17 still means decimals, so
// the reader must look at the type first. The record length is 1 + 300 + 8 = 309.
TEST(DbfCreate, WideCharacterFieldStoresItsLengthInTwoBytes) {
    TempFolder dir;
    TDbfTable table("t");
    table.SetDBFFileName(dir.file("new.dbf"));
    table.DBFFieldDefs().Add("TEXT", 'C', 300);
    table.DBFFieldDefs().Add("AMOUNT", 'N', 8, 2);
    table.CreateTable();
    const std::string bytes = readFile(dir.file("new.dbf"));
    EXPECT_EQ(getU16(bytes, 32 + 16), 300u);
    EXPECT_EQ(bytes[64 + 16], 8);
    EXPECT_EQ(bytes[64 + 17], 2);
    EXPECT_EQ(getU16(bytes, 10), 309u);
    table.Open();
    EXPECT_EQ(table.Fields(0).len, 300);
    EXPECT_EQ(table.Fields(1).dec, 2);
}

// CreateTable applies its own checks to the versions and letters, with wording that differs from
// the checks made on Open. The texts are compared in full, so a change to one of them must be made
// here too.
TEST(DbfCreate, RefusalsCarryTheEngineMessages) {
    struct Case {
        xBaseVersion version;
        std::vector<std::pair<char, int>> fields;
        const char* message;
    };
    const std::vector<Case> cases = {
        {xBaseVersion::xBaseIII,
         {},
         "TDbfTable.CreateTable: You should define one field at least to create table!"},
        {xBaseVersion::xBaseIV,
         {{'I', 4}},
         "TDbfTable.CreateTable: DBF Version must be greater then xBaseVII for fields \"I\", "
         "\"+\", \"O\", \"@\"!"},
        {xBaseVersion::xBaseIV,
         {{'B', 10}},
         "TDbfTable.CreateTable: DBF Version must be greater then xBaseIV for field type \"B\" "
         "or \"G\"!"},
        {xBaseVersion::xBaseIII,
         {{'F', 10}},
         "TDbfTable.CreateTable: DBF Version must be greater then xBaseIII for field type "
         "\"F\"!"},
        {xBaseVersion::xBaseIV,
         {{'P', 10}},
         "TDbfTable.CreateTable: DBF Version must be xFoxPro or greater for field type \"P\"!"},
        {xBaseVersion::xBaseIV,
         {{'T', 8}},
         "TDbfTable.CreateTable: DBF Version must be xFoxPro or greater for field type \"T\"!"},
        {xBaseVersion::xBaseIII,
         {{'Y', 8}},
         "TDbfTable.CreateTable: DBF Version must be xFoxPro or greater for field type \"Y\"!"},
        {xBaseVersion::xBaseIII, {{'Q', 8}}, "Field_type incarect!"},
        {xBaseVersion::xBaseIII, {{'E', 8}}, "Extend_type incarect!"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TDbfTable table("t");
        table.SetDBFFileName(dir.file("c.dbf"));
        table.SetDbfVersion(c.version);
        for (auto [letter, len] : c.fields) {
            table.DBFFieldDefs().Add("X", letter, len);
        }
        EXPECT_EQ(failureOf([&] { table.CreateTable(); }),
                  std::string("EDatabaseError: ") + c.message);
    }

    TDbfTable open("t");
    open.SetDBFFileName(dir.file("ok.dbf"));
    open.DBFFieldDefs().Add("A", 'C', 3);
    open.CreateTable();
    // Creating over a table that is open must be refused, even by the object that created it.
    open.Open();
    EXPECT_EQ(failureOf([&] { open.CreateTable(); }),
              "EDatabaseError: TDbfTable.CreateTable: Can not create table while dataset is open");

    TDbfTable nowhere("t");
    // The parent folders do not exist, and CreateTable reports an error in place of making them.
    nowhere.SetDBFFileName(dir.file("no/such/folder/x.dbf"));
    nowhere.DBFFieldDefs().Add("A", 'C', 3);
    EXPECT_EQ(failureOf([&] { nowhere.CreateTable(); }),
              "EDatabaseError: TDbfTable.CreateTable: Create error");
}

// The version byte depends on the fields as well as on the chosen version: with a memo field
// xBaseIII is written as 0x83, where the table without one gets 0x03. The memo file takes the
// table's base name, with .dbt for the two dBASE versions and .fpt for xFoxPro.
TEST(DbfCreate, OtherFormatsReadBackAndMemoTablesGetTheirMemoFile) {
    struct Case {
        xBaseVersion version;
        char letter;
        int len;
        unsigned char versionByte;
        const char* memoFile;  // nullptr: none
    };
    const Case cases[] = {
        {xBaseVersion::xBaseIII, 'M', 10, 0x83, "m.dbt"},
        {xBaseVersion::xBaseIV, 'M', 10, 0x8B, "m.dbt"},
        {xBaseVersion::xFoxPro, 'M', 10, 0xF5, "m.fpt"},
        {xBaseVersion::xBaseVII, 'I', 4, 0x04, nullptr},
        {xBaseVersion::xVisualFoxPro, 'I', 4, 0x30, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.versionByte));
        TempFolder dir;
        TDbfTable table("t");
        table.SetDBFFileName(dir.file("m.dbf"));
        table.SetDbfVersion(c.version);
        table.DBFFieldDefs().Add("NAME", 'C', 5);
        table.DBFFieldDefs().Add("X", c.letter, c.len);
        table.CreateTable();
        const std::string bytes = readFile(dir.file("m.dbf"));
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.versionByte);
        // With no records yet, the header is the entire file. This holds for each layout,
        // including the larger descriptors of xBaseVII.
        EXPECT_EQ(getU16(bytes, 8), bytes.size());
        // Rows without a memo look for a file called "none", which does not exist, so both sides
        // are false.
        EXPECT_EQ(c.memoFile != nullptr,
                  std::filesystem::exists(dir.file(c.memoFile ? c.memoFile : "none")));
        table.Open();
        EXPECT_EQ(table.FieldCount(), 2);
        EXPECT_EQ(table.Fields(1).field_type, c.letter);
        EXPECT_EQ(table.RecordCount(), 0u);
        table.Close();
    }
}
