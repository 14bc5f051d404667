#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::browser {

// The bytes that occur at each position of a column's sortable values (the
// byte strings whose order is the values' order, see SortKey::sortable), and
// how short and how long the values are: enough to give every value a code of
// a few of its positions that sorts as the values do, in as few bits as the
// bytes met there need. A position every value has the same byte at costs no
// bit, so a prefix all values share is skipped; a position with ten digits
// and the end of some values costs four bits.
class SortableAlphabet {
  public:
    class Round;

    // Bytes are read through `weights` (see TextFolding::weight): a value's
    // sortable bytes are its own bytes' weights. nullptr: the bytes as they
    // are.
    explicit SortableAlphabet(const std::uint8_t* weights = nullptr) : weights_(weights) {}

    // A value that is not empty, as the bytes read through the weights.
    void add(std::string_view bytes);
    // The length of the longest value added.
    std::size_t longest() const { return positions_.size(); }

    // The code of the positions from `from` on, as many as fit in a code.
    Round round(std::size_t from) const;

  private:
    using ByteSet = std::array<std::uint64_t, 4>;

    // The bytes met at each position.
    std::vector<ByteSet> positions_;
    std::size_t shortest_ = 0;
    bool any_ = false;
    // The first value added: a position before the first difference from it
    // holds its byte, which is known already.
    std::string first_;
    const std::uint8_t* weights_;
};

// The codes of one round: positions [from(), to()) of each value, in 30 bits
// whose order is that of those positions' bytes, the end of a value before
// any byte; for a descending order turned over. A code is four times that
// number, plus kEnded when the values that have it are equal in full (they
// end within the round, or it reaches the end of the longest). Empty values
// have kEmpty, above every other code.
class SortableAlphabet::Round {
  public:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::uint32_t kEnded = 1;

    std::size_t from() const { return from_; }
    std::size_t to() const { return to_; }
    // Whether equal codes of this round mean equal values.
    bool last() const { return last_; }

    // The code of a value as the alphabet reads it.
    std::uint32_t code(std::string_view bytes, bool descending) const;

  private:
    friend class SortableAlphabet;
    static constexpr unsigned kBits = 30;

    struct Position {
        std::size_t at = 0;
        unsigned bits = 0;
        // Each byte's symbol, read through the weights; 0 is the end of a
        // value.
        std::array<std::uint16_t, 256> symbol{};
    };

    std::size_t from_ = 0;
    std::size_t to_ = 0;
    bool last_ = true;
    unsigned bits_ = 0;
    // The positions that take bits, in order.
    std::vector<Position> positions_;
};

}  // namespace quorvel::browser
