// "All products" widens the main filter over its product only: the product
// part of the filters the program makes comes off, anything else stays.

#include "browser/product_widening.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace quorvel::browser {
namespace {

struct Case {
    const char* filter;
    const char* widened;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.filter;
}

class FilterWithoutProduct : public ::testing::TestWithParam<Case> {};

TEST_P(FilterWithoutProduct, KeepsTheColumnsPart) {
    EXPECT_EQ(filterWithoutProduct(QString::fromUtf8(GetParam().filter)),
              QString::fromUtf8(GetParam().widened));
}

INSTANTIATE_TEST_SUITE_P(
    QuickSearch, FilterWithoutProduct,
    ::testing::Values(
        Case{"PRODUCT='Editor'", ""}, Case{"PRODUCT='Editor' and STATUS='Open'", "STATUS='Open'"},
        Case{"product = 'Editor'  AND  STATUS='Open*'", "STATUS='Open*'"},
        Case{"PRODUCT='Bob''s Editor' and STATUS='Open'", "STATUS='Open'"},
        Case{"PRODUCT='it''s and STATUS=''x''' and SUBJECT='y'", "SUBJECT='y'"},
        Case{"STATUS='Open'", "STATUS='Open'"},
        Case{"STATUS='Open' and PRODUCT='Editor'", "STATUS='Open' and PRODUCT='Editor'"},
        Case{"PRODUCTS='Editor'", "PRODUCTS='Editor'"},
        Case{"PRODUCT='Editor'and STATUS='Open'", "PRODUCT='Editor'and STATUS='Open'"},
        Case{"PRODUCT='Editor' or STATUS='Open'", "PRODUCT='Editor' or STATUS='Open'"},
        Case{"PRODUCT='unfinished", "PRODUCT='unfinished"}, Case{"", ""}));

}  // namespace
}  // namespace quorvel::browser
