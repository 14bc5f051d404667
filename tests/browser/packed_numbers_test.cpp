// Numbers packed in as few bytes as the largest needs read back as written,
// through inserts and erases, and widen when a larger one comes.

#include "browser/packed_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quorvel::browser {
namespace {

void expectSame(const PackedNumbers& packed, const std::vector<std::uint32_t>& plain) {
    ASSERT_EQ(packed.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(packed[i], plain[i]) << "number " << i;
    }
}

class PackedNumbersAcrossWidths : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PackedNumbersAcrossWidths, ReadBackWhatWasWrittenAndWiden) {
    const std::uint32_t largest = GetParam();
    std::vector<std::uint32_t> plain(300);
    PackedNumbers packed(plain.size(), largest);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<std::uint32_t>((i * 2654435761u) % (std::uint64_t{largest} + 1));
        packed.set(i, plain[i]);
    }
    expectSame(packed, plain);
    // The bytes a number takes follow the largest asked for.
    const std::size_t width = largest < 256          ? 1
                              : largest < 65536      ? 2
                              : largest < (1u << 24) ? 3
                                                     : 4;
    EXPECT_LE(packed.bytesHeld(), plain.size() * width + 3);

    packed.insert(0, 7);
    plain.insert(plain.begin(), 7);
    packed.insert(150, largest);
    plain.insert(plain.begin() + 150, largest);
    packed.erase(299);
    plain.erase(plain.begin() + 299);
    expectSame(packed, plain);
    // One beyond the width widens every number.
    for (const std::uint32_t larger : {256u, 65536u, 1u << 24, 0xFFFFFFFFu}) {
        packed.insert(packed.size(), larger);
        plain.push_back(larger);
        packed.set(3, larger - 1);
        plain[3] = larger - 1;
        expectSame(packed, plain);
    }
}

INSTANTIATE_TEST_SUITE_P(GridSort, PackedNumbersAcrossWidths,
                         ::testing::Values(0u, 255u, 256u, 65535u, 65536u, (1u << 24) - 1, 1u << 24,
                                           0xFFFFFFFFu));

}  // namespace
}  // namespace quorvel::browser
