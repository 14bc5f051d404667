#include "translation/screen_fit.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace quorvel::translation {
namespace {

constexpr qint64 kLowest = std::numeric_limits<int>::min();
constexpr qint64 kHighest = std::numeric_limits<int>::max();
constexpr qint64 kWidgetLimit = 16777215;  // QWIDGETSIZE_MAX

// A screen right of another, its top strip taken by a panel.
const QRect kArea(1280, 40, 1920, 1040);
const QSize kMinimum(600, 400);

struct BoundsCase {
    const char* name;
    WantedBounds wanted;
    QRect expected;
};

// The case's name stands for it in test names and messages.
void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.name;
}

class BoundsWithinArea : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsWithinArea, LieInsideAndAreAtLeastTheMinimum) {
    const QRect bounds = boundsWithin(kArea, GetParam().wanted, kMinimum);
    EXPECT_EQ(bounds, GetParam().expected);
    EXPECT_TRUE(kArea.contains(bounds));
    EXPECT_GE(bounds.width(), kMinimum.width());
    EXPECT_GE(bounds.height(), kMinimum.height());
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, BoundsWithinArea,
    ::testing::Values(
        BoundsCase{"inside_is_kept", {1500, 100, 900, 700}, QRect(1500, 100, 900, 700)},
        BoundsCase{"filling_the_area", {1280, 40, 1920, 1040}, kArea},
        BoundsCase{"largest_widget", {0, 0, kWidgetLimit, kWidgetLimit}, kArea},
        BoundsCase{"largest_integers", {kHighest, kHighest, kHighest, kHighest}, kArea},
        BoundsCase{
            "smallest_integers", {kLowest, kLowest, kLowest, kLowest}, QRect(1280, 40, 600, 400)},
        BoundsCase{"minus_one", {-1, -1, -1, -1}, QRect(1280, 40, 600, 400)},
        BoundsCase{"zero", {0, 0, 0, 0}, QRect(1280, 40, 600, 400)},
        BoundsCase{"far_right_and_below",
                   {kHighest, kHighest, 900, 700},
                   QRect(3200 - 900, 1080 - 700, 900, 700)},
        BoundsCase{"far_left_and_above", {kLowest, kLowest, 900, 700}, QRect(1280, 40, 900, 700)},
        BoundsCase{"overhanging_the_right_edge",
                   {3000, 500, 900, 700},
                   QRect(3200 - 900, 1080 - 700, 900, 700)},
        BoundsCase{"below_the_minimum", {1500, 100, 10, 10}, QRect(1500, 100, 600, 400)},
        BoundsCase{"right_edge_sum_beyond_32_bits",
                   {kHighest - 10, 100, kHighest, 700},
                   QRect(1280, 100, 1920, 700)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundsWithin, AMinimumLargerThanTheAreaIsCutToIt) {
    const QRect bounds = boundsWithin(kArea, {0, 0, 100, 100}, QSize(5000, 3000));
    EXPECT_EQ(bounds, kArea);
}

TEST(BoundsWithin, WithoutAScreenOnlySizesAreKeptInRange) {
    EXPECT_EQ(boundsWithin(QRect(), {kLowest, kHighest, kHighest, -5}, kMinimum),
              QRect(-int(kWidgetLimit), int(kWidgetLimit), int(kWidgetLimit), 400));
    EXPECT_EQ(boundsWithin(QRect(), {10, 20, 700, 500}, kMinimum), QRect(10, 20, 700, 500));
}

TEST(FontPoints, AreKeptBetweenFourAndSeventyTwo) {
    const std::pair<qint64, int> cases[] = {
        {kLowest, 4}, {-1, 4},  {0, 4},   {3, 4},     {4, 4},
        {12, 12},     {72, 72}, {73, 72}, {1000, 72}, {kHighest, 72},
    };
    for (const auto& [points, expected] : cases) {
        EXPECT_EQ(fontPointsWithin(points), expected) << points;
    }
}

}  // namespace
}  // namespace quorvel::translation
