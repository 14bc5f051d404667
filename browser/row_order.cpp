#include "browser/row_order.h"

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
// prefixes: two bytes a record, but never less than this.
constexpr std::size_t kLeastValueRoom = 64 * 1024;
// A value without one comes last in either direction: above every prefix.
constexpr std::uint32_t kEmptyPrefix = 0xFFFFFFFFu;
constexpr std::uint32_t kValueBits = 0x7FFFFFFFu;

std::string bigEndian(std::uint64_t value) {
    std::string bytes(8, '\0');
    for (int i = 7; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

std::string_view trimmed(std::string_view text, bool leading) {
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

std::string SortKey::sortable(std::string_view value) const {
    switch (kind_) {
        case Kind::Text: {
            if (!folding_.singleByte) {
                return folding_.foldBytes(value);
            }
            std::string weights(value.size(), '\0');
            for (std::size_t i = 0; i < value.size(); ++i) {
                weights[i] =
                    static_cast<char>(folding_.weight[static_cast<unsigned char>(value[i])]);
            }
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
    if (byPrefix_) {
        perRecord_.push_back(prefixOf(value));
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
    if (values_->room > std::max<std::size_t>(kLeastValueRoom, 2 * std::size_t{expected_})) {
        switchToPrefixes();
    }
}

std::uint32_t RowOrderBuilder::prefixOf(std::string_view value) const {
    if (key_.isEmpty(value)) {
        return kEmptyPrefix;
    }
    const std::string sortable = key_.sortable(value);
    std::uint32_t prefix = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        prefix = prefix << 8 | (i < sortable.size() ? static_cast<unsigned char>(sortable[i]) : 0);
    }
    // Below kEmptyPrefix, and turned over for a descending order; a prefix
    // shared by different values is decided by the values themselves.
    prefix >>= 1;
    return key_.direction() == SortDirection::Ascending ? prefix : ~prefix & kValueBits;
}

void RowOrderBuilder::switchToPrefixes() {
    PackedNumbers prefixes(perRecord_.size(), ~std::uint32_t{0});
    for (std::size_t i = 0; i < perRecord_.size(); ++i) {
        prefixes.set(i, prefixOf(*values_->byNumber[perRecord_[i]]));
    }
    perRecord_ = std::move(prefixes);
    perRecord_.reserve(expected_);
    values_.reset();
    byPrefix_ = true;
}

RowOrder RowOrderBuilder::finish(const VisibleRows& shown, engine::TDbfTable& table) {
    return byPrefix_ ? finishByPrefixes(shown, table) : finishByValues(shown);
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

RowOrder RowOrderBuilder::finishByPrefixes(const VisibleRows& shown, engine::TDbfTable& table) {
    const auto count = static_cast<std::uint32_t>(perRecord_.size());
    std::vector<std::uint32_t> places(count);
    std::iota(places.begin(), places.end(), 0u);
    std::sort(places.begin(), places.end(), [&](std::uint32_t a, std::uint32_t b) {
        return perRecord_[a] != perRecord_[b] ? perRecord_[a] < perRecord_[b] : a < b;
    });
    // Records that share a prefix, in file order so far, are ordered by
    // their values, read again.
    struct Read {
        std::string sortable;
        bool empty = false;
        std::uint32_t recno = 0;
        std::uint32_t place = 0;
    };
    std::vector<Read> reads;
    std::string bytes;
    for (std::uint32_t start = 0; start < count;) {
        std::uint32_t end = start + 1;
        while (end < count && perRecord_[places[end]] == perRecord_[places[start]]) {
            ++end;
        }
        if (end - start > 1 && perRecord_[places[start]] != kEmptyPrefix) {
            reads.clear();
            for (std::uint32_t k = start; k < end; ++k) {
                Read read;
                read.place = places[k];
                read.recno = shown.recordAt(read.place);
                if (table.ReadRecordBytes(read.recno, bytes)) {
                    const std::string_view value =
                        key_.valueOf(reinterpret_cast<const unsigned char*>(bytes.data()));
                    read.empty = key_.isEmpty(value);
                    if (!read.empty) {
                        read.sortable = key_.sortable(value);
                    }
                }
                reads.push_back(std::move(read));
            }
            std::sort(reads.begin(), reads.end(), [&](const Read& a, const Read& b) {
                return key_.sortableBefore(a.sortable, a.empty, a.recno, b.sortable, b.empty,
                                           b.recno);
            });
            for (std::uint32_t k = start; k < end; ++k) {
                places[k] = reads[k - start].place;
            }
        }
        start = end;
    }
    perRecord_ = {};
    RowOrder order;
    order.records_.assign(count, count == 0 ? 0 : shown.recordAt(count - 1));
    order.rows_.assign(count, count == 0 ? 0 : count - 1);
    for (std::uint32_t row = 0; row < count; ++row) {
        order.rows_.set(places[row], row);
        order.records_.set(row, shown.recordAt(places[row]));
    }
    return order;
}

}  // namespace quorvel::browser
