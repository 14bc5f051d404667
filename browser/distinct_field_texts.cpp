#include "browser/distinct_field_texts.h"

#include "browser/table_filter.h"
#include "engine/field_codec.h"
#include "engine/table/dbf_table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quorvel::browser {

namespace {

// Looks byte strings up by view, so a value met again costs no copy.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const noexcept {
        return std::hash<std::string_view>{}(bytes);
    }
};

}  // namespace

// The raw field bytes of the values met last, in a few slots picked by a cheap
// hash of their ends: a record that repeats one of them is passed over with one
// comparison, before any trimming or hashing of the whole text.
class DistinctFieldTexts::RecentBytes {
  public:
    explicit RecentBytes(std::size_t width) : width_(width), slots_(kSlots) {}

    bool contains(const unsigned char* bytes) const {
        const std::string& slot = slots_[slotOf(bytes)];
        return slot.size() == width_ && std::memcmp(slot.data(), bytes, width_) == 0;
    }
    void remember(const unsigned char* bytes) {
        slots_[slotOf(bytes)].assign(reinterpret_cast<const char*>(bytes), width_);
    }

  private:
    static constexpr std::size_t kSlots = 64;

    std::size_t slotOf(const unsigned char* bytes) const {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        const std::size_t n = std::min<std::size_t>(width_, sizeof head);
        std::memcpy(&head, bytes, n);
        std::memcpy(&tail, bytes + width_ - n, n);
        const std::uint64_t mixed =
            head * 0x9E3779B97F4A7C15ull ^ (tail + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(mixed >> 58) % kSlots;
    }

    std::size_t width_;
    std::vector<std::string> slots_;
};

// The byte strings met so far. A column usually holds a handful of values
// (products, statuses) met again on every record: while they are few, comparing
// with each is cheaper than hashing; past that a hash set takes over.
class DistinctFieldTexts::SeenBytes {
  public:
    // False when the bytes were met before; remembers them otherwise.
    bool insert(std::string_view bytes) {
        if (many_.empty()) {
            for (const std::string& seen : few_) {
                if (seen == bytes) {
                    return false;
                }
            }
            if (few_.size() < kFewest) {
                few_.emplace_back(bytes);
                return true;
            }
            many_.insert(few_.begin(), few_.end());
            few_.clear();
        }
        return many_.emplace(bytes).second;
    }

  private:
    static constexpr std::size_t kFewest = 16;
    std::vector<std::string> few_;
    std::unordered_set<std::string, BytesHash, std::equal_to<>> many_;
};

DistinctFieldTexts::DistinctFieldTexts(int field, const store::TextCodec& codec)
    : field_(field), codec_(codec), seenBytes_(std::make_unique<SeenBytes>()) {}

DistinctFieldTexts::~DistinctFieldTexts() = default;

void DistinctFieldTexts::restart(const engine::TDbfTable& table) {
    seenBytes_ = std::make_unique<SeenBytes>();
    recentBytes_.reset();
    seenFolded_.clear();
    texts_.clear();
    completed_.reset();
    // A table without the field gathers nothing and is never complete: the
    // texts are then asked of the table itself, which reports the failure.
    table_ = field_ >= 0 && field_ < table.FieldCount() ? &table : nullptr;
    if (!table_) {
        return;
    }
    const engine::TDbfFieldDef& def = table.Fields(field_);
    offset_ = static_cast<std::size_t>(def.Offset);
    width_ = def.len;
    characterField_ = def.field_type == 'C';
    trim_ = table.TrimCType();
    if (width_ > 0) {
        recentBytes_ = std::make_unique<RecentBytes>(static_cast<std::size_t>(width_));
    }
}

void DistinctFieldTexts::add(const unsigned char* record) {
    if (!table_ || !recentBytes_) {
        return;
    }
    const unsigned char* bytes = record + offset_;
    if (recentBytes_->contains(bytes)) {
        return;
    }
    recentBytes_->remember(bytes);
    // Most records repeat a value already met: those are recognised by their
    // bytes, and only a new byte spelling is converted, decoded and compared by
    // case. A character field's text is a piece of its bytes, taken in place;
    // other fields are keyed by all their bytes.
    std::string_view key;
    if (characterField_) {
        const auto text = engine::decodeCharField(bytes, width_, trim_);
        if (!text || text->empty()) {
            return;
        }
        key = *text;
    } else {
        key = std::string_view(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(width_));
    }
    if (!seenBytes_->insert(key)) {
        return;
    }
    const std::string text =
        characterField_ ? std::string(key) : table_->FieldTextOf(record, field_);
    if (text.empty()) {
        return;
    }
    const QString decoded = codec_.decode(text);
    if (decoded.isEmpty()) {
        return;
    }
    const QString folded = decoded.toCaseFolded();
    if (!seenFolded_.contains(folded)) {
        seenFolded_.insert(folded);
        texts_.append(decoded);
    }
}

QStringList distinctFieldTexts(engine::TDbfTable& table, int field, const store::TextCodec& codec,
                               const DistinctFieldTexts* gathered) {
    ControlsDisabled quiet(table);
    // Starting as the walk would settles a pending edit first, so the pass
    // sees it in the file; the pass itself leaves the cursor alone.
    table.First();
    table.Fields(field);  // refuses a field the table does not have
    QStringList texts;
    if (gathered && gathered->field() == field &&
        gathered->completedGeneration() == table.VisibleSetGeneration()) {
        texts = gathered->texts();
    } else {
        DistinctFieldTexts gathering(field, codec);
        gathering.restart(table);
        table.ScanVisibleRecords(
            [&](std::uint32_t, const unsigned char* record) { gathering.add(record); });
        texts = gathering.texts();
    }
    // Where the walk from the first record to the end would have stopped.
    table.Last();
    quiet.resume();
    return texts;
}

}  // namespace quorvel::browser
