#include "browser/row_order.h"

#include "browser/place_sort.h"
#include "browser/sortable_alphabet.h"
#include "browser/undeleted_records.h"
#include "engine/field_codec.h"
#include "engine/table/dbf_field_def.h"
#include "engine/table/dbf_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>
#include <unordered_map>

namespace quorvel::browser {

namespace {

constexpr unsigned char kBlank = ' ';
// What a distinct value costs besides its bytes: the hash table's node and
// bucket, and its number.
constexpr std::size_t kValueOverhead = 64;
// The room the distinct values may take before the builder sorts by
// codes: half a byte a record, but never less than this. What they took is
// not all given back before the codes are, so it adds to the most the sort
// takes.
constexpr std::size_t kLeastValueRoom = 64 * 1024;

std::string bigEndian(std::uint64_t value) {
    std::string bytes(8, '\0');
    for (int i = 7; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

std::string_view trimmed(std::string_view text, bool leading) {
    // Wide fields are mostly blanks: eight of them are passed over at once.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
    std::uint64_t eight = 0;
    while (text.size() >= sizeof eight &&
           (std::memcpy(&eight, text.data() + text.size() - sizeof eight, sizeof eight),
            eight == kEightBlanks)) {
        text.remove_suffix(sizeof eight);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) == kBlank) {
        text.remove_suffix(1);
    }
    while (leading && !text.empty() && static_cast<unsigned char>(text.front()) == kBlank) {
        text.remove_prefix(1);
    }
    return text;
}

const unsigned char* bytesOf(std::string_view value) {
    return reinterpret_cast<const unsigned char*>(value.data());
}

}  // namespace

// ---- key ----------------------------------------------------------------------------

SortKey::SortKey(const engine::TDbfFieldDef& field, const TextFolding& folding,
                 SortDirection direction)
    : offset_(static_cast<std::uint32_t>(field.Offset)),
      width_(field.len),
      decimals_(field.dec),
      folding_(folding),
      direction_(direction) {
    switch (field.field_type) {
        case 'D':
            kind_ = width_ == 8 ? Kind::Date : Kind::Text;
            break;
        case 'N':
        case 'F':
            kind_ = decimals_ > 0 ? Kind::Float : Kind::Integer;
            break;
        case 'L':
            kind_ = width_ >= 1 ? Kind::Logical : Kind::Text;
            break;
        default:
            kind_ = Kind::Text;
    }
}

std::string_view SortKey::valueOf(const unsigned char* record) const {
    const std::string_view bytes(reinterpret_cast<const char*>(record + offset_), width_);
    switch (kind_) {
        case Kind::Text:
            return trimmed(bytes, false);
        case Kind::Integer:
        case Kind::Float:
            return trimmed(bytes, true);
        case Kind::Date:
            return bytes;
        case Kind::Logical:
            return bytes.substr(0, 1);
    }
    return bytes;
}

bool SortKey::isEmpty(std::string_view value) const {
    switch (kind_) {
        case Kind::Text:
            return false;
        case Kind::Date:
            return value.size() != 8 || !engine::decodeDateField(bytesOf(value));
        case Kind::Integer:
            return !engine::decodeIntegerField(bytesOf(value), static_cast<int>(value.size()));
        case Kind::Float:
            return !engine::decodeFloatField(bytesOf(value), static_cast<int>(value.size()));
        case Kind::Logical:
            return value.empty() || !engine::decodeLogicalField(bytesOf(value));
    }
    return false;
}

void SortKey::sortableInto(std::string_view value, std::string& out) const {
    if (kind_ != Kind::Text || !folding_.singleByte) {
        out = sortable(value);
        return;
    }
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        out[i] = static_cast<char>(folding_.weight[static_cast<unsigned char>(value[i])]);
    }
}

const std::uint8_t* SortKey::byteWeights() const {
    return kind_ == Kind::Text && folding_.singleByte ? folding_.weight.data() : nullptr;
}

std::string SortKey::sortable(std::string_view value) const {
    switch (kind_) {
        case Kind::Text: {
            if (!folding_.singleByte) {
                return folding_.foldBytes(value);
            }
            std::string weights;
            sortableInto(value, weights);
            return weights;
        }
        case Kind::Date: {
            const engine::DbfDate date = engine::decodeDateField(bytesOf(value)).value();
            return bigEndian(static_cast<std::uint64_t>(engine::dayNumber(date)) ^
                             (std::uint64_t{1} << 63));
        }
        case Kind::Integer: {
            const auto number =
                engine::decodeIntegerField(bytesOf(value), static_cast<int>(value.size())).value();
            return bigEndian(static_cast<std::uint64_t>(number) ^ (std::uint64_t{1} << 63));
        }
        case Kind::Float: {
            const double number =
                engine::decodeFloatField(bytesOf(value), static_cast<int>(value.size())).value();
            // The bits of a double ordered as unsigned numbers order the
            // doubles: negative ones turned over, positive ones above them.
            const auto bits = std::bit_cast<std::uint64_t>(number == 0.0 ? 0.0 : number);
            return bigEndian(bits >> 63 ? ~bits : bits ^ (std::uint64_t{1} << 63));
        }
        case Kind::Logical:
            return *engine::decodeLogicalField(bytesOf(value)) ? "1" : "0";
    }
    return std::string(value);
}

bool SortKey::sortableBefore(const std::string& a, bool emptyA, std::uint32_t recnoA,
                             const std::string& b, bool emptyB, std::uint32_t recnoB) const {
    if (emptyA != emptyB) {
        return emptyB;
    }
    if (!emptyA) {
        const int order = a.compare(b);
        if (order != 0) {
            return direction_ == SortDirection::Ascending ? order < 0 : order > 0;
        }
    }
    return recnoA < recnoB;
}

bool SortKey::before(std::string_view a, std::uint32_t recnoA, std::string_view b,
                     std::uint32_t recnoB) const {
    const bool emptyA = isEmpty(a);
    const bool emptyB = isEmpty(b);
    return sortableBefore(emptyA ? std::string() : sortable(a), emptyA, recnoA,
                          emptyB ? std::string() : sortable(b), emptyB, recnoB);
}

// ---- order --------------------------------------------------------------------------

void RowOrder::insert(std::uint32_t row, std::uint32_t rank, std::uint32_t recno) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (const std::uint32_t sortedRow = rows_[i]; sortedRow >= row) {
            rows_.set(i, sortedRow + 1);
        }
    }
    records_.insert(row, recno);
    rows_.insert(rank, row);
}

void RowOrder::remove(std::uint32_t row, std::uint32_t rank) {
    records_.erase(row);
    rows_.erase(rank);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (const std::uint32_t sortedRow = rows_[i]; sortedRow > row) {
            rows_.set(i, sortedRow - 1);
        }
    }
}

RowOrder RowOrder::narrowedTo(const VisibleRows& fewer) const {
    const std::uint32_t count = fewer.size();
    RowOrder narrowed;
    narrowed.records_.assign(count, count == 0 ? 0 : fewer.recordAt(count - 1));
    narrowed.rows_.assign(count, count == 0 ? 0 : count - 1);
    std::uint32_t row = 0;
    for (std::size_t i = 0; i < records_.size() && row < count; ++i) {
        const std::uint32_t recno = records_[i];
        if (fewer.contains(recno)) {
            narrowed.records_.set(row, recno);
            narrowed.rows_.set(fewer.rowOf(recno), row);
            ++row;
        }
    }
    return narrowed;
}

// ---- builder ------------------------------------------------------------------------

namespace {

struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace

struct RowOrderBuilder::Values {
    std::unordered_map<std::string, std::uint32_t, ViewHash, std::equal_to<>> numbers;
    std::vector<const std::string*> byNumber;
    std::size_t room = 0;
};

RowOrderBuilder::RowOrderBuilder(SortKey key, std::uint32_t expected)
    : key_(std::move(key)), expected_(expected), values_(std::make_unique<Values>()) {
    perRecord_.reserve(expected);
}

RowOrderBuilder::~RowOrderBuilder() = default;
RowOrderBuilder::RowOrderBuilder(RowOrderBuilder&&) noexcept = default;
RowOrderBuilder& RowOrderBuilder::operator=(RowOrderBuilder&&) noexcept = default;

void RowOrderBuilder::add(const unsigned char* record) {
    const std::string_view value = key_.valueOf(record);
    if (alphabet_) {
        learn(value);
        ++added_;
        return;
    }
    auto known = values_->numbers.find(value);
    if (known == values_->numbers.end()) {
        const auto number = static_cast<std::uint32_t>(values_->byNumber.size());
        known = values_->numbers.emplace(std::string(value), number).first;
        values_->byNumber.push_back(&known->first);
        values_->room += value.size() + kValueOverhead;
    }
    perRecord_.push_back(known->second);
    if (values_->room > std::max<std::size_t>(kLeastValueRoom, std::size_t{expected_} / 2)) {
        switchToCodes();
    }
}

void RowOrderBuilder::learn(std::string_view value) {
    if (!key_.isEmpty(value)) {
        alphabet_->add(bytesToCode(value));
    }
}

std::string_view RowOrderBuilder::bytesToCode(std::string_view value) {
    // Text of a single-byte code page is read through its weights in place.
    if (key_.byteWeights() != nullptr) {
        return value;
    }
    key_.sortableInto(value, sortable_);
    return sortable_;
}

void RowOrderBuilder::switchToCodes() {
    // The records so far are coded in the rounds like every other; of their
    // values only what the alphabet holds is kept.
    alphabet_ = std::make_unique<SortableAlphabet>(key_.byteWeights());
    for (const std::string* value : values_->byNumber) {
        learn(*value);
    }
    added_ = static_cast<std::uint32_t>(perRecord_.size());
    perRecord_ = {};
    values_.reset();
}

RowOrder RowOrderBuilder::finish(const VisibleRows& shown, engine::TDbfTable& table) {
    return alphabet_ ? finishByCodes(shown, table) : finishByValues(shown);
}

RowOrder RowOrderBuilder::finishByValues(const VisibleRows& shown) {
    // The distinct values in order: their ranks, equal values equal ranks.
    const std::size_t distinct = values_->byNumber.size();
    std::vector<std::string> sortables(distinct);
    std::vector<bool> empties(distinct);
    for (std::size_t n = 0; n < distinct; ++n) {
        const std::string& value = *values_->byNumber[n];
        empties[n] = key_.isEmpty(value);
        if (!empties[n]) {
            sortables[n] = key_.sortable(value);
        }
    }
    values_.reset();
    std::vector<std::uint32_t> numbers(distinct);
    std::iota(numbers.begin(), numbers.end(), 0u);
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        // The number stands in for the record: ties are equal values.
        return key_.sortableBefore(sortables[a], empties[a], 0, sortables[b], empties[b], 0);
    };
    std::sort(numbers.begin(), numbers.end(), before);
    std::vector<std::uint32_t> rankOf(distinct);
    std::vector<std::uint32_t> firstRow;
    for (std::size_t i = 0; i < distinct; ++i) {
        if (i == 0 || before(numbers[i - 1], numbers[i])) {
            firstRow.push_back(0);
        }
        rankOf[numbers[i]] = static_cast<std::uint32_t>(firstRow.size() - 1);
    }
    // Rows counted per rank, then the records placed in file order: equal
    // values keep the table's order.
    for (std::size_t i = 0; i < perRecord_.size(); ++i) {
        ++firstRow[rankOf[perRecord_[i]]];
    }
    std::exclusive_scan(firstRow.begin(), firstRow.end(), firstRow.begin(), 0u);
    const auto count = static_cast<std::uint32_t>(perRecord_.size());
    RowOrder order;
    order.records_.assign(count, count == 0 ? 0 : shown.recordAt(count - 1));
    order.rows_.assign(count, count == 0 ? 0 : count - 1);
    std::uint32_t place = 0;
    shown.forEach([&](std::uint32_t recno) {
        const std::uint32_t row = firstRow[rankOf[perRecord_[place]]]++;
        order.records_.set(row, recno);
        order.rows_.set(place++, row);
    });
    perRecord_ = {};
    return order;
}

namespace {

// Reads the shown records again for a round, in file order: in one pass over
// the table, or each on its own when few are wanted or when the pass does not
// meet every shown record (one the table has not written yet). A record that
// cannot be read counts as blanks, as it did in the builder's pass.
class ShownRecords {
  public:
    ShownRecords(const VisibleRows& shown, engine::TDbfTable& table)
        : shown_(shown), table_(table) {
        for (int i = 0; i < table.FieldCount(); ++i) {
            length_ = std::max<std::size_t>(
                length_, static_cast<std::size_t>(table.Fields(i).Offset) + table.Fields(i).len);
        }
    }

    // Calls visit(place, record) for every place that `wanted(place)`
    // accepts; `count` of them are.
    template <typename Wanted, typename Visit>
    void read(std::uint32_t count, Wanted&& wanted, Visit&& visit) {
        // A pass costs about as much as this many records read on their own.
        constexpr std::uint32_t kReadsPerPass = 16;
        if (std::uint64_t{count} * kReadsPerPass >= shown_.size()) {
            std::uint32_t place = 0;
            scanUndeletedRecords(table_, [&](std::uint32_t recno, const unsigned char* record) {
                if (shown_.contains(recno)) {
                    if (place < shown_.size() && wanted(place)) {
                        visit(place, record);
                    }
                    ++place;
                }
            });
            if (place == shown_.size()) {
                return;
            }
        }
        std::string bytes;
        for (std::uint32_t place = 0; place < shown_.size(); ++place) {
            if (wanted(place)) {
                readOne(shown_.recordAt(place), bytes);
                visit(place, reinterpret_cast<const unsigned char*>(bytes.data()));
            }
        }
    }

  private:
    void readOne(std::uint32_t recno, std::string& bytes) {
        try {
            if (!table_.Active() || !table_.ReadRecordBytes(recno, bytes)) {
                bytes.clear();
            }
        } catch (...) {
            bytes.clear();
        }
        bytes.resize(std::max(bytes.size(), length_), ' ');
    }

    const VisibleRows& shown_;
    engine::TDbfTable& table_;
    std::size_t length_ = 1;
};

// The first position of every run of places whose codes were equal in every
// round so far: one bit a place.
class RunStarts {
  public:
    explicit RunStarts(std::size_t count) : bits_((count + 64) / 64, 0) { mark(0); }
    void mark(std::size_t at) { bits_[at / 64] |= std::uint64_t{1} << (at % 64); }
    bool marked(std::size_t at) const { return (bits_[at / 64] >> (at % 64) & 1u) != 0; }

  private:
    std::vector<std::uint64_t> bits_;
};

constexpr std::uint32_t kDecided = SortableAlphabet::Round::kEmpty;

}  // namespace

RowOrder RowOrderBuilder::finishByCodes(const VisibleRows& shown, engine::TDbfTable& table) {
    const std::uint32_t count = added_;
    const bool descending = key_.direction() == SortDirection::Descending;
    ShownRecords records(shown, table);
    std::vector<std::uint32_t> codes(count, kDecided);
    std::string bytes;
    const auto codeOf = [&](const SortableAlphabet::Round& round, const unsigned char* record) {
        const std::string_view value = key_.valueOf(record);
        if (key_.isEmpty(value)) {
            return SortableAlphabet::Round::kEmpty;
        }
        return round.code(bytesToCode(value), descending);
    };

    // The first round codes every record and sorts them all.
    SortableAlphabet::Round round = alphabet_->round(0);
    records.read(
        count, [&](std::uint32_t place) { return place < count; },
        [&](std::uint32_t place, const unsigned char* record) {
            codes[place] = codeOf(round, record);
        });
    PackedNumbers order;
    PlaceSort sort(order, codes);
    sort.sortAll();
    RunStarts starts(count);

    // Splits the run [lo, hi) where the codes change; a run of one place, of
    // empty values or of equal values is decided. Gives the places left.
    const auto split = [&](std::size_t lo, std::size_t hi) {
        std::uint32_t left = 0;
        for (std::size_t start = lo; start < hi;) {
            const std::uint32_t code = codes[order[start]];
            std::size_t end = start + 1;
            while (end < hi && codes[order[end]] == code) {
                ++end;
            }
            if (start > lo) {
                starts.mark(start);
            }
            if (end - start == 1 || (code & SortableAlphabet::Round::kEnded) != 0) {
                // kEmpty has the bit too.
                for (std::size_t k = start; k < end; ++k) {
                    codes[order[k]] = kDecided;
                }
            } else {
                left += static_cast<std::uint32_t>(end - start);
            }
            start = end;
        }
        return left;
    };
    std::uint32_t left = split(0, count);

    // Each further round codes only the places still tied, from where the
    // last round ended, and sorts each run of them among themselves.
    while (left > 0) {
        round = alphabet_->round(round.to());
        records.read(
            left, [&](std::uint32_t place) { return place < count && codes[place] != kDecided; },
            [&](std::uint32_t place, const unsigned char* record) {
                codes[place] = codeOf(round, record);
            });
        left = 0;
        for (std::size_t lo = 0; lo < count;) {
            std::size_t hi = lo + 1;
            while (hi < count && !starts.marked(hi)) {
                ++hi;
            }
            if (codes[order[lo]] != kDecided) {
                sort.sortRange(lo, hi);
                left += split(lo, hi);
            }
            lo = hi;
        }
    }
    codes = std::vector<std::uint32_t>();
    alphabet_.reset();

    // Each place's sorted row, then each row's record, in as few bytes as
    // the numbers need.
    RowOrder sorted;
    sorted.rows_.assign(count, count == 0 ? 0 : count - 1);
    for (std::uint32_t row = 0; row < count; ++row) {
        sorted.rows_.set(order[row], row);
    }
    order = {};
    sorted.records_.assign(count, count == 0 ? 0 : shown.recordAt(count - 1));
    std::uint32_t place = 0;
    shown.forEach([&](std::uint32_t recno) {
        if (place < count) {
            sorted.records_.set(sorted.rows_[place], recno);
        }
        ++place;
    });
    return sorted;
}

}  // namespace quorvel::browser
