// A grid's sorted order of its shown records, against std::stable_sort of the
// same values with the rules written out on their own: text without regard
// to case and accents (folded through Qt), dates by date and numbers by
// value with empty ones last, logicals false before true; equal values in
// the table's order, in both directions. Many distinct values go the way of
// coded rounds that read the table again, few the way of numbered values.

#include "browser/row_order.h"
#include "browser/issue_table_settings.h"
#include "browser/text_folding.h"
#include "engine/table/dbf_table.h"
#include "store/text_codec.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quorvel::browser {
namespace {

struct Column {
    char type;
    int width;
    int decimals;
};

// What a value means for the order: nullopt comes last in both directions.
using Meaning = std::function<std::optional<QString>(const std::string& value)>;

std::optional<QString> textMeaning(const std::string& value) {
    std::string text = value;
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return foldedText(QString::fromLatin1(text.c_str()));
}

std::optional<QString> dateMeaning(const std::string& value) {
    // Digits in order of significance; blanks or an impossible date: none.
    if (value.find_first_not_of("0123456789") != std::string::npos || value.size() != 8) {
        return std::nullopt;
    }
    const int month = std::stoi(value.substr(4, 2));
    const int day = std::stoi(value.substr(6, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31 || (month == 2 && day > 29)) {
        return std::nullopt;
    }
    return QString::fromStdString(value);
}

// Numbers as texts that sort as the numbers: the value shifted to be
// positive, zero padded.
std::optional<QString> numberMeaning(const std::string& value) {
    if (value.find_first_not_of(' ') == std::string::npos) {
        return std::nullopt;
    }
    const double number = std::strtod(value.c_str(), nullptr);
    return QString::asprintf("%020.4f", number + 1e9);
}

std::optional<QString> logicalMeaning(const std::string& value) {
    if (value == "T") {
        return QStringLiteral("1");
    }
    if (value == "F") {
        return QStringLiteral("0");
    }
    return std::nullopt;
}

struct Case {
    const char* name;
    Column column;
    std::vector<std::string> values;  // one record each, in table order
    Meaning meaning;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Table {
  public:
    Table(Column column, const std::vector<std::string>& values) {
        path_ = dir_.path().toStdString() + "/sorted.dbf";
        {
            engine::TDbfNtxTable creator("creator");
            creator.SetDBFFileName(path_);
            creator.DBFFieldDefs().Add("VALUE", column.type, column.width, column.decimals);
            creator.CreateTable();
        }
        table_.SetDBFFileName(path_);
        configureIssueTable(table_, "dd/MM/yyyy");
        table_.Open();
        // The bytes as given: a value the field's type cannot read stays
        // what it is, as another program may have written it.
        std::string block;
        for (const std::string& value : values) {
            std::string record(1 + static_cast<std::size_t>(column.width), ' ');
            record.replace(1, std::min<std::size_t>(value.size(), column.width), value, 0,
                           std::min<std::size_t>(value.size(), column.width));
            table_.Append();
            table_.Post();
            block += record;
        }
        table_.Close();
        writeRecords(block, 1 + column.width);
        table_.Open();
    }

    engine::TDbfTable& table() { return table_; }

  private:
    void writeRecords(const std::string& block, int recordLength) {
        std::FILE* file = std::fopen(path_.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        unsigned char header[12] = {};
        ASSERT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
        const long headerLength = header[8] | (header[9] << 8);
        ASSERT_EQ(header[10] | (header[11] << 8), recordLength);
        std::fseek(file, headerLength, SEEK_SET);
        std::fwrite(block.data(), 1, block.size(), file);
        std::fclose(file);
    }

    QTemporaryDir dir_;
    std::string path_;
    engine::TDbfNtxTable table_{"sorted"};
};

// The record numbers in the order the rules give.
std::vector<std::uint32_t> expectedOrder(const Case& c, SortDirection direction) {
    std::vector<std::uint32_t> records(c.values.size());
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        records[i] = i + 1;
    }
    std::vector<std::optional<QString>> meanings;
    for (const std::string& value : c.values) {
        meanings.push_back(c.meaning(value));
    }
    std::stable_sort(records.begin(), records.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::optional<QString>& ma = meanings[a - 1];
        const std::optional<QString>& mb = meanings[b - 1];
        if (ma.has_value() != mb.has_value()) {
            return ma.has_value();
        }
        if (!ma) {
            return false;
        }
        return direction == SortDirection::Ascending ? *ma < *mb : *mb < *ma;
    });
    return records;
}

class SortedRows : public ::testing::TestWithParam<std::tuple<Case, SortDirection>> {};

TEST_P(SortedRows, FollowTheRulesOfTheirField) {
    const auto& [c, direction] = GetParam();
    Table table(c.column, c.values);
    engine::TDbfTable& dbf = table.table();
    const store::TextCodec codec;
    const SortKey key(dbf.Fields(0), textFoldingFor(codec), direction);
    VisibleRows shown;
    shown.reset(dbf.RecordCount());
    RowOrderBuilder builder(key, static_cast<std::uint32_t>(c.values.size()));
    dbf.ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
        shown.append(recno);
        builder.add(record);
    });
    shown.finish();
    const RowOrder order = builder.finish(shown, dbf);

    const std::vector<std::uint32_t> expected = expectedOrder(c, direction);
    ASSERT_EQ(order.size(), expected.size());
    for (std::uint32_t row = 0; row < expected.size(); ++row) {
        ASSERT_EQ(order.recordAt(row), expected[row]) << "row " << row;
        ASSERT_EQ(order.rowOfRank(shown.rowOf(expected[row])), row) << "row " << row;
    }
    // A record added takes the place the rules give it among the others.
    const std::string added = c.values[c.values.size() / 2];
    const auto readValue = [&](std::uint32_t recno) { return c.values[recno - 1]; };
    const std::uint32_t place =
        order.placeOf(key, added, static_cast<std::uint32_t>(c.values.size()) + 1, readValue);
    Case grown = c;
    grown.values.push_back(added);
    const std::vector<std::uint32_t> grownOrder = expectedOrder(grown, direction);
    EXPECT_EQ(grownOrder[place], grown.values.size());
}

std::vector<std::string> manyDistinct(std::size_t count) {
    // Long values sharing their first bytes, in both cases, with duplicates:
    // too many for numbered values, so prefixes and re-reads decide.
    std::mt19937 random(7);
    std::vector<std::string> values;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned n = random() % (count / 2);
        std::string value = (n % 3 == 0 ? "CRASH when saving " : "Crash when saving ") +
                            std::to_string(n * 7919 % 100003);
        if (n % 11 == 0) {
            value = n % 2 ? "Crä" : "";
        }
        values.push_back(value);
    }
    return values;
}

// Distinct values that all begin alike for most of their length, some
// shorter, in either letter case: the shared part decides nothing.
std::vector<std::string> sharedPrefix(std::size_t count) {
    std::mt19937 random(11);
    std::vector<std::string> values;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned n = random() % (count * 4);
        std::string value = "Details of the issue number M" + std::to_string(n);
        if (n % 97 == 0) {
            value = "DETAILS OF THE ISSUE NUMBER M" + std::to_string(n / 97);
        } else if (n % 89 == 0) {
            value = "Details of the issue";
        }
        values.push_back(value);
    }
    return values;
}

// Values of every length up to the field's, of letters, digits, accented
// and control bytes, that often differ only in their last byte or in being
// one byte longer: decided over several rounds.
std::vector<std::string> differingLate(std::size_t count) {
    std::mt19937 random(13);
    const std::string alphabet = "aAbB09\x01\x7F\xE9\xC9 -z";
    std::vector<std::string> values;
    for (std::size_t i = 0; i < count; ++i) {
        std::string value = i % 5 == 0 ? std::string() : "same start ";
        const std::size_t length = random() % 16;
        for (std::size_t k = 0; k < length; ++k) {
            value += alphabet[random() % alphabet.size()];
        }
        values.push_back(value);
    }
    return values;
}

std::vector<std::string> manyDates(std::size_t count) {
    std::mt19937 random(17);
    std::vector<std::string> values;
    for (std::size_t i = 0; i < count; ++i) {
        char date[16];
        std::snprintf(
            date, sizeof date, "%04u%02u%02u", static_cast<unsigned>(1950 + random() % 90),
            static_cast<unsigned>(1 + random() % 12), static_cast<unsigned>(1 + random() % 28));
        values.push_back(i % 37 == 0 ? "        " : i % 41 == 0 ? "20241399" : date);
    }
    return values;
}

std::vector<std::string> manyNumbers(std::size_t count) {
    std::mt19937 random(19);
    std::vector<std::string> values;
    for (std::size_t i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%12.2f",
                      (static_cast<double>(random() % 2000000) - 1000000.0) / 100.0);
        values.push_back(i % 29 == 0 ? std::string(12, ' ') : number);
    }
    return values;
}

const Case kCases[] = {
    {"text, letter case and accents",
     {'C', 12, 0},
     {"b", "A", "\xE1", "a", "C", "", "B", "ab", "A b", "\xC9t\xE9", "ete", "Zoo", "z"},
     textMeaning},
    {"dates, empty and impossible ones last",
     {'D', 8, 0},
     {"20240105", "        ", "20231231", "20240105", "20241399", "19991231", "20240229"},
     dateMeaning},
    {"numbers with decimals",
     {'N', 8, 2},
     {"   10.50", "   -3.00", "    2.25", "        ", "  100.00", "    2.25", "   -0.50"},
     numberMeaning},
    {"whole numbers",
     {'N', 5, 0},
     {"   10", "   -2", "    3", "     ", "  -20", "    3"},
     numberMeaning},
    {"logicals, false before true",
     {'L', 1, 0},
     {"T", "F", "?", "F", "T", " ", "F"},
     logicalMeaning},
    {"many distinct values", {'C', 30, 0}, manyDistinct(20000), textMeaning},
    {"many distinct values sharing a long prefix", {'C', 40, 0}, sharedPrefix(20000), textMeaning},
    {"many distinct values differing late", {'C', 27, 0}, differingLate(20000), textMeaning},
    {"many distinct dates", {'D', 8, 0}, manyDates(20000), dateMeaning},
    {"many distinct numbers", {'N', 12, 2}, manyNumbers(20000), numberMeaning},
};

// A grid that shows some of the table's records (a narrowing) sorts those
// among themselves, also when the rounds read the table again.
TEST(SortedRowsOfSomeRecords, AreInTheOrderOfTheirValues) {
    for (const Case& c :
         {Case{"shared prefix", {'C', 40, 0}, sharedPrefix(20000), textMeaning},
          Case{"differing late", {'C', 27, 0}, differingLate(20000), textMeaning}}) {
        for (const auto direction : {SortDirection::Ascending, SortDirection::Descending}) {
            SCOPED_TRACE(std::string(c.name) +
                         (direction == SortDirection::Ascending ? ", ascending" : ", descending"));
            Table table(c.column, c.values);
            engine::TDbfTable& dbf = table.table();
            const SortKey key(dbf.Fields(0), textFoldingFor(store::TextCodec()), direction);
            const auto isShown = [](std::uint32_t recno) { return recno % 3 != 0; };
            Case some{c.name, c.column, {}, c.meaning};
            std::vector<std::uint32_t> recordOf;
            VisibleRows shown;
            shown.reset(dbf.RecordCount());
            RowOrderBuilder builder(key, dbf.RecordCount());
            dbf.ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
                if (isShown(recno)) {
                    shown.append(recno);
                    builder.add(record);
                    some.values.push_back(c.values[recno - 1]);
                    recordOf.push_back(recno);
                }
            });
            shown.finish();
            const RowOrder order = builder.finish(shown, dbf);

            const std::vector<std::uint32_t> expected = expectedOrder(some, direction);
            ASSERT_EQ(order.size(), expected.size());
            for (std::uint32_t row = 0; row < expected.size(); ++row) {
                const std::uint32_t recno = recordOf[expected[row] - 1];
                ASSERT_EQ(order.recordAt(row), recno) << "row " << row;
                ASSERT_EQ(order.rowOfRank(shown.rowOf(recno)), row) << "row " << row;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    GridSort, SortedRows,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(SortDirection::Ascending, SortDirection::Descending)),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name +
               (std::get<1>(info.param) == SortDirection::Ascending ? "_ascending" : "_descending");
    });

}  // namespace
}  // namespace quorvel::browser
