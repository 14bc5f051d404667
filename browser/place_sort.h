#pragma once

#include "browser/packed_numbers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel::browser {

// Sorts the places of records (their ranks in file order) by a 32-bit code
// each, places with equal codes in file order, within the packed numbers
// that hold them: in place, by the code's bytes from the most significant
// (the place's bytes after the code's decide ties), so that beside the
// numbers and the codes only a small buffer is taken, for the short runs
// that are sorted in it as a whole.
class PlaceSort {
  public:
    // The code of place p is codes[p]; `order` is what is sorted.
    PlaceSort(PackedNumbers& order, const std::vector<std::uint32_t>& codes);

    // Every place in order, from the numbers 0 .. codes.size() - 1 in file
    // order: order gets one number per code.
    void sortAll();
    // The places order[lo .. hi), sorted among themselves.
    void sortRange(std::size_t lo, std::size_t hi) { radix(lo, hi, kTopDigit); }

  private:
    static constexpr int kTopDigit = 7;

    std::uint64_t key(std::uint32_t place) const {
        return std::uint64_t{codes_[place]} << 32 | place;
    }
    unsigned digit(std::uint32_t place, int at) const {
        return static_cast<unsigned>(key(place) >> (8 * at)) & 0xFFu;
    }
    void radix(std::size_t lo, std::size_t hi, int at);
    void sortInBuffer(std::size_t lo, std::size_t hi);

    PackedNumbers& order_;
    const std::vector<std::uint32_t>& codes_;
    std::size_t bufferLimit_;
    std::vector<std::uint64_t> buffer_;
};

}  // namespace quorvel::browser
