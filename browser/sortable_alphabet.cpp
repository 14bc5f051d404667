#include "browser/sortable_alphabet.h"

#include <algorithm>
#include <bit>

namespace quorvel::browser {

namespace {

void addByte(std::array<std::uint64_t, 4>& set, unsigned char byte) {
    set[byte / 64] |= std::uint64_t{1} << (byte % 64);
}

bool hasByte(const std::array<std::uint64_t, 4>& set, unsigned b) {
    return (set[b / 64] >> (b % 64) & 1u) != 0;
}

}  // namespace

void SortableAlphabet::add(std::string_view sortable) {
    // Equal bytes have equal weights, so the first difference in bytes comes
    // no later than the first in weights.
    if (positions_.size() < sortable.size()) {
        positions_.resize(sortable.size(), ByteSet{});
    }
    std::size_t from = 0;
    if (!any_) {
        any_ = true;
        shortest_ = sortable.size();
        first_ = std::string(sortable);
    } else {
        shortest_ = std::min(shortest_, sortable.size());
        const std::size_t common = std::min(first_.size(), sortable.size());
        from = static_cast<std::size_t>(
            std::mismatch(sortable.begin(), sortable.begin() + static_cast<std::ptrdiff_t>(common),
                          first_.begin())
                .first -
            sortable.begin());
    }
    for (std::size_t at = from; at < sortable.size(); ++at) {
        const auto byte = static_cast<unsigned char>(sortable[at]);
        addByte(positions_[at], weights_ != nullptr ? weights_[byte] : byte);
    }
}

SortableAlphabet::Round SortableAlphabet::round(std::size_t from) const {
    Round round;
    round.from_ = from;
    std::size_t at = from;
    for (; at < longest(); ++at) {
        // A value ends here when the shortest is no longer.
        const bool ends = shortest_ <= at;
        unsigned count = ends ? 1 : 0;
        for (const std::uint64_t word : positions_[at]) {
            count += static_cast<unsigned>(std::popcount(word));
        }
        const auto bits = static_cast<unsigned>(std::bit_width(count - 1));
        if (round.bits_ + bits > Round::kBits) {
            break;
        }
        round.bits_ += bits;
        if (bits == 0) {
            continue;
        }
        Round::Position position;
        position.at = at;
        position.bits = bits;
        std::array<std::uint16_t, 256> symbolOfWeight{};
        std::uint16_t symbol = ends ? 1 : 0;
        for (unsigned b = 0; b < 256; ++b) {
            if (hasByte(positions_[at], b)) {
                symbolOfWeight[b] = symbol++;
            }
        }
        for (unsigned b = 0; b < 256; ++b) {
            position.symbol[b] = symbolOfWeight[weights_ != nullptr ? weights_[b] : b];
        }
        round.positions_.push_back(position);
    }
    round.to_ = at;
    round.last_ = at >= longest();
    return round;
}

std::uint32_t SortableAlphabet::Round::code(std::string_view sortable, bool descending) const {
    std::uint32_t value = 0;
    for (const Position& position : positions_) {
        const std::uint32_t symbol =
            position.at < sortable.size()
                ? position.symbol[static_cast<unsigned char>(sortable[position.at])]
                : 0;
        value = value << position.bits | symbol;
    }
    value <<= kBits - bits_;
    if (descending) {
        value = ~value & ((std::uint32_t{1} << kBits) - 1);
    }
    const bool ended = last_ || sortable.size() < to_;
    return value << 2 | (ended ? kEnded : 0);
}

}  // namespace quorvel::browser
