// The grid's set of visible records against a plain sorted list of the same
// record numbers: every row and record must map as the list maps them, after
// a pass over the file and after single records are written in or out.

#include "browser/visible_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

namespace quorvel::browser {
namespace {

struct Pattern {
    const char* name;
    std::uint32_t records;
    std::function<bool(std::uint32_t)> shown;
};

void PrintTo(const Pattern& pattern, std::ostream* out) {
    *out << pattern.name;
}

void expectSameAs(const VisibleRows& rows, const std::vector<std::uint32_t>& list,
                  std::uint32_t records) {
    ASSERT_EQ(rows.size(), list.size());
    for (std::uint32_t row = 0; row < list.size(); ++row) {
        ASSERT_EQ(rows.recordAt(row), list[row]) << "row " << row;
    }
    for (std::uint32_t recno = 1; recno <= records + 70; ++recno) {
        const auto at = std::lower_bound(list.begin(), list.end(), recno);
        const bool inList = at != list.end() && *at == recno;
        ASSERT_EQ(rows.contains(recno), inList) << "record " << recno;
        ASSERT_EQ(rows.rowOf(recno), static_cast<std::uint32_t>(at - list.begin()))
            << "record " << recno;
    }
}

class VisibleRowsPatterns : public ::testing::TestWithParam<Pattern> {};

// One pass over the pattern's records, as the grid's re-read makes it, into
// the rows under test and into the plain sorted list they must match.
void fillBoth(const Pattern& p, VisibleRows& rows, std::vector<std::uint32_t>& list) {
    rows.reset(p.records);
    for (std::uint32_t recno = 1; recno <= p.records; ++recno) {
        if (p.shown(recno)) {
            rows.append(recno);
            list.push_back(recno);
        }
    }
    rows.finish();
}

TEST_P(VisibleRowsPatterns, MapRowsAndRecordsAsASortedList) {
    const Pattern& p = GetParam();
    VisibleRows rows;
    std::vector<std::uint32_t> list;
    fillBoth(p, rows, list);
    expectSameAs(rows, list, p.records);
}

TEST_P(VisibleRowsPatterns, FollowRecordsWrittenInAndOut) {
    const Pattern& p = GetParam();
    VisibleRows rows;
    std::vector<std::uint32_t> list;
    fillBoth(p, rows, list);
    std::mt19937 random(7);
    // Records beyond the file's end at the pass stand for appended ones.
    std::uniform_int_distribution<std::uint32_t> pick(1, p.records + 600);
    for (int step = 0; step < 300; ++step) {
        const std::uint32_t recno = pick(random);
        const auto at = std::lower_bound(list.begin(), list.end(), recno);
        const auto row = static_cast<std::uint32_t>(at - list.begin());
        if (at != list.end() && *at == recno) {
            ASSERT_EQ(rows.remove(recno), row);
            list.erase(at);
        } else {
            ASSERT_EQ(rows.insert(recno), row);
            list.insert(at, recno);
        }
    }
    expectSameAs(rows, list, p.records + 600);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, VisibleRowsPatterns,
    ::testing::Values(
        Pattern{"empty_table", 0, [](std::uint32_t) { return true; }},
        Pattern{"nothing_shown", 3000, [](std::uint32_t) { return false; }},
        Pattern{"everything", 2050, [](std::uint32_t) { return true; }},
        Pattern{"every_tenth_deleted", 5000, [](std::uint32_t n) { return n % 10 != 0; }},
        Pattern{"one_product_in_seven", 5000,
                [](std::uint32_t n) { return n * 2654435761u % 7 == 0; }},
        // Whole blocks of 512 records without a shown one between shown ones.
        Pattern{"far_apart", 9000, [](std::uint32_t n) { return n % 1500 == 1 || n == 9000; }},
        Pattern{"only_the_last", 4097, [](std::uint32_t n) { return n == 4097; }}),
    [](const ::testing::TestParamInfo<Pattern>& info) { return std::string(info.param.name); });

TEST(VisibleRows, GrowsPastTheRecordsItWasMadeFor) {
    VisibleRows rows;
    rows.reset(10);
    rows.append(3);
    rows.append(2000);  // the file grew while the pass ran
    rows.finish();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.recordAt(1), 2000u);
    EXPECT_EQ(rows.rowOf(2000), 1u);
    EXPECT_EQ(rows.insert(1500), 1u);
    EXPECT_EQ(rows.rowOf(2000), 2u);
}

TEST(VisibleRows, ResetForgetsEverything) {
    VisibleRows rows;
    rows.reset(100);
    rows.append(5);
    rows.finish();
    rows.reset(100);
    rows.finish();
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(rows.contains(5));
    EXPECT_EQ(rows.rowOf(5), 0u);
}

}  // namespace
}  // namespace quorvel::browser
