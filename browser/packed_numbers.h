#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvel::browser {

// Numbers kept in as few bytes each as the largest needs (1 to 4), so that a
// grid's sorted order of a million rows takes three bytes a number rather
// than four. A number too large for the width widens every number.
class PackedNumbers {
  public:
    PackedNumbers() = default;
    // `count` numbers of 0, room for `largest`.
    PackedNumbers(std::size_t count, std::uint32_t largest) { assign(count, largest); }

    void assign(std::size_t count, std::uint32_t largest) {
        width_ = widthFor(largest);
        count_ = count;
        bytes_.assign(count_ * width_ + kPadding, 0);
        bytes_.shrink_to_fit();
    }

    std::size_t size() const { return count_; }
    std::size_t bytesHeld() const { return bytes_.capacity(); }

    std::uint32_t operator[](std::size_t i) const {
        // Four bytes are read at once; the padding keeps the last number's
        // read inside the buffer.
        std::uint32_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, bytes_.data() + i * width_, sizeof value);
        } else {
            for (unsigned b = 0; b < width_; ++b) {
                value |= std::uint32_t{bytes_[i * width_ + b]} << (8 * b);
            }
        }
        return width_ == 4 ? value : value & ((std::uint32_t{1} << (8 * width_)) - 1);
    }

    void set(std::size_t i, std::uint32_t value) {
        if (widthFor(value) > width_) {
            widen(widthFor(value));
        }
        for (unsigned b = 0; b < width_; ++b) {
            bytes_[i * width_ + b] = static_cast<std::uint8_t>(value >> (8 * b));
        }
    }

    void insert(std::size_t at, std::uint32_t value) {
        if (widthFor(value) > width_) {
            widen(widthFor(value));
        }
        bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(at * width_), width_, 0);
        ++count_;
        set(at, value);
    }

    void push_back(std::uint32_t value) { insert(count_, value); }

    // Room for `count` numbers of the present width.
    void reserve(std::size_t count) { bytes_.reserve(count * width_ + kPadding); }

    void erase(std::size_t at) {
        const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(at * width_);
        bytes_.erase(from, from + width_);
        --count_;
    }

  private:
    static constexpr std::size_t kPadding = sizeof(std::uint32_t) - 1;

    static unsigned widthFor(std::uint32_t largest) {
        return largest < (1u << 8) ? 1 : largest < (1u << 16) ? 2 : largest < (1u << 24) ? 3 : 4;
    }

    void widen(unsigned width) {
        PackedNumbers wider;
        wider.width_ = width;
        wider.count_ = count_;
        wider.bytes_.assign(count_ * width + kPadding, 0);
        for (std::size_t i = 0; i < count_; ++i) {
            wider.set(i, (*this)[i]);
        }
        *this = std::move(wider);
    }

    std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(kPadding, 0);
    std::size_t count_ = 0;
    unsigned width_ = 1;
};

}  // namespace quorvel::browser
