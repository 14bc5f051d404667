#include "browser/distinct_field_texts.h"

#include "browser/table_filter.h"
#include "engine/dbf_table.h"
#include "engine/field_codec.h"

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
}

void DistinctFieldTexts::add(const unsigned char* record) {
    if (!table_) {
        return;
    }
    // Most records repeat a value already met: those are recognised by their
    // bytes, and only a new byte spelling is converted, decoded and compared by
    // case. A character field's text is a piece of its bytes, taken in place;
    // other fields are keyed by all their bytes.
    std::string_view key;
    if (characterField_) {
        const auto text = engine::decodeCharField(record + offset_, width_, trim_);
        if (!text || text->empty()) {
            return;
        }
        key = *text;
    } else {
        key = std::string_view(reinterpret_cast<const char*>(record) + offset_,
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
    return texts;
}

}  // namespace quorvel::browser
