#include "browser/place_sort.h"

#include <algorithm>
#include <array>

namespace quorvel::browser {

namespace {

// A run no longer than this is sorted in the buffer; the buffer never takes
// more than an eighth of a byte a place beyond its least.
constexpr std::size_t kLeastBuffer = 1024;
constexpr std::size_t kPlacesPerBufferedPlace = 64;

}  // namespace

PlaceSort::PlaceSort(PackedNumbers& order, const std::vector<std::uint32_t>& codes)
    : order_(order),
      codes_(codes),
      bufferLimit_(std::max(kLeastBuffer, codes.size() / kPlacesPerBufferedPlace)) {
    buffer_.reserve(bufferLimit_);
}

void PlaceSort::sortAll() {
    const std::size_t count = codes_.size();
    order_.assign(count, count == 0 ? 0 : static_cast<std::uint32_t>(count - 1));
    // The places are dealt into runs by the code's top 14 bits, in file
    // order, which is then the order within each run; each run is sorted on.
    constexpr int kRunBits = 14;
    constexpr std::size_t kRuns = std::size_t{1} << kRunBits;
    std::vector<std::uint32_t> next(kRuns + 1, 0);
    for (const std::uint32_t code : codes_) {
        ++next[(code >> (32 - kRunBits)) + 1];
    }
    for (std::size_t run = 1; run <= kRuns; ++run) {
        next[run] += next[run - 1];
    }
    for (std::size_t place = 0; place < count; ++place) {
        order_.set(next[codes_[place] >> (32 - kRunBits)]++, static_cast<std::uint32_t>(place));
    }
    std::size_t start = 0;
    for (std::size_t run = 0; run < kRuns; ++run) {
        const std::size_t end = next[run];
        radix(start, end, kTopDigit - 1);
        start = end;
    }
}

void PlaceSort::radix(std::size_t lo, std::size_t hi, int at) {
    if (hi - lo < 2) {
        return;
    }
    if (hi - lo <= bufferLimit_ || at < 0) {
        sortInBuffer(lo, hi);
        return;
    }
    std::array<std::size_t, 256> counts{};
    for (std::size_t i = lo; i < hi; ++i) {
        ++counts[digit(order_[i], at)];
    }
    if (std::find(counts.begin(), counts.end(), hi - lo) != counts.end()) {
        radix(lo, hi, at - 1);
        return;
    }
    std::array<std::size_t, 256> head{};
    std::array<std::size_t, 256> tail{};
    std::size_t position = lo;
    for (unsigned b = 0; b < 256; ++b) {
        head[b] = position;
        position += counts[b];
        tail[b] = position;
    }
    // Each place is moved into its bucket along the cycle it starts.
    for (unsigned b = 0; b < 256; ++b) {
        while (head[b] < tail[b]) {
            std::uint32_t place = order_[head[b]];
            unsigned d = digit(place, at);
            while (d != b) {
                const std::size_t to = head[d]++;
                const std::uint32_t displaced = order_[to];
                order_.set(to, place);
                place = displaced;
                d = digit(place, at);
            }
            order_.set(head[b]++, place);
        }
    }
    std::size_t start = lo;
    for (unsigned b = 0; b < 256; ++b) {
        radix(start, tail[b], at - 1);
        start = tail[b];
    }
}

void PlaceSort::sortInBuffer(std::size_t lo, std::size_t hi) {
    buffer_.clear();
    for (std::size_t i = lo; i < hi; ++i) {
        buffer_.push_back(key(order_[i]));
    }
    std::sort(buffer_.begin(), buffer_.end());
    for (std::size_t i = lo; i < hi; ++i) {
        order_.set(i, static_cast<std::uint32_t>(buffer_[i - lo]));
    }
}

}  // namespace quorvel::browser
