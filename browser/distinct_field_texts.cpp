#include "browser/distinct_field_texts.h"

#include "browser/table_filter.h"
#include "engine/dbf_table.h"
#include "engine/field_codec.h"
#include "store/text_codec.h"

#include <QSet>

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

// The byte strings met so far. A column usually holds a handful of values
// (products, statuses) met again on every record: while they are few, comparing
// with each is cheaper than hashing; past that a hash set takes over.
class SeenBytes {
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

}  // namespace

QStringList distinctFieldTexts(engine::TDbfTable& table, int field, const store::TextCodec& codec) {
    QStringList texts;
    ControlsDisabled quiet(table);
    // Starting as the walk would settles a pending edit first, so the scan
    // sees it in the file; the scan itself leaves the cursor alone.
    table.First();
    const engine::TDbfFieldDef& def = table.Fields(field);
    const bool characterField = def.field_type == 'C';
    const bool trim = table.TrimCType();
    const auto offset = static_cast<std::size_t>(def.Offset);
    const auto width = static_cast<std::size_t>(def.len);
    // Most records repeat a value already met: those are recognised by their
    // bytes, and only a new byte spelling is converted, decoded and compared by
    // case. A character field's text is a piece of its bytes, taken in place;
    // other fields are keyed by all their bytes.
    SeenBytes seenBytes;
    QSet<QString> seenFolded;
    table.ScanVisibleRecords([&](std::uint32_t, const unsigned char* record) {
        std::string_view key;
        if (characterField) {
            const auto text = engine::decodeCharField(record + offset, def.len, trim);
            if (!text || text->empty()) {
                return;
            }
            key = *text;
        } else {
            key = std::string_view(reinterpret_cast<const char*>(record) + offset, width);
        }
        if (!seenBytes.insert(key)) {
            return;
        }
        const std::string text =
            characterField ? std::string(key) : table.FieldTextOf(record, field);
        if (text.empty()) {
            return;
        }
        const QString decoded = codec.decode(text);
        if (decoded.isEmpty()) {
            return;
        }
        const QString folded = decoded.toCaseFolded();
        if (!seenFolded.contains(folded)) {
            seenFolded.insert(folded);
            texts.append(decoded);
        }
    });
    // Where the walk from the first record to the end would have stopped.
    table.Last();
    return texts;
}

}  // namespace quorvel::browser
