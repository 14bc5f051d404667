#pragma once

#include "browser/visible_record_gatherer.h"
#include "store/text_codec.h"

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// Gathers the non-empty texts of one field from the visible records of a table,
// handed over one at a time in file order: the texts in the order first met, a
// text that differs from an earlier one only in letter case left out.
//
// The grid model can feed one while it reads its rows, so that a product list
// or a column's values that are needed right after need no pass of their own.
class DistinctFieldTexts final : public VisibleRecordGatherer {
  public:
    DistinctFieldTexts(int field, const store::TextCodec& codec);
    ~DistinctFieldTexts() override;
    DistinctFieldTexts(const DistinctFieldTexts&) = delete;
    DistinctFieldTexts& operator=(const DistinctFieldTexts&) = delete;

    int field() const { return field_; }
    // Starts over for a pass over the (open) table's visible records.
    void restart(const engine::TDbfTable& table) override;
    // One visible record's bytes, as the table's record scan hands them over.
    void add(const unsigned char* record);
    void add(std::uint32_t, const unsigned char* record) override { add(record); }
    // The pass went over every visible record of this generation of the
    // table's visible set.
    void complete(std::uint64_t generation) override {
        if (table_) {
            completed_ = generation;
        }
    }
    // The generation the texts are complete for; none while a pass runs or
    // after one that failed.
    std::optional<std::uint64_t> completedGeneration() const { return completed_; }
    const QStringList& texts() const { return texts_; }

  private:
    class RecentBytes;
    class SeenBytes;

    int field_;
    store::TextCodec codec_;
    const engine::TDbfTable* table_ = nullptr;
    std::size_t offset_ = 0;
    int width_ = 0;
    bool characterField_ = false;
    bool trim_ = false;
    std::unique_ptr<SeenBytes> seenBytes_;
    std::unique_ptr<RecentBytes> recentBytes_;
    QSet<QString> seenFolded_;
    QStringList texts_;
    std::optional<std::uint64_t> completed_;
};

// The texts of one field over the table's visible records, as a walk from the
// first to the end (First, Next until Eof) with the views held back would
// gather them. The records are read in one pass over the file, or taken from
// `gathered` when that is complete for the field and the table's visible set
// has not changed since; the table is then left on its last visible record, as
// the walk would leave it. The views resume also when the pass fails.
QStringList distinctFieldTexts(engine::TDbfTable& table, int field, const store::TextCodec& codec,
                               const DistinctFieldTexts* gathered = nullptr);

}  // namespace quorvel::browser
