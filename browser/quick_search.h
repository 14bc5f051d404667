#pragma once

#include "browser/row_narrowing.h"
#include "browser/text_folding.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// How many bytes of a record the scan for words compares at once: the
// processor's widest (64 with AVX-512, 32 with AVX2, else 16), unless
// limited. Tests limit it to run each width the processor has.
int searchVectorBytes();
void limitSearchVectorBytes(int bytes);

// Where in a record a text field's bytes lie: its offset (the deletion flag
// is byte 0) and width.
struct FieldSpan {
    std::uint32_t offset = 0;
    std::uint32_t width = 0;
};

// The fields a search looks in, and for each byte of a record the end of the
// field that holds it, so a word is found only within one field.
class SearchedFields {
  public:
    SearchedFields(std::vector<FieldSpan> fields, std::uint32_t recordLength);

    const std::vector<FieldSpan>& fields() const { return fields_; }
    // The bytes from the first searched field's start to the last one's end.
    std::uint32_t begin() const { return begin_; }
    std::uint32_t end() const { return end_; }
    // The end of the searched field that holds byte `at`; 0 for a byte in
    // none.
    std::uint32_t fieldEndAt(std::uint32_t at) const {
        return at < fieldEnds_.size() ? fieldEnds_[at] : 0;
    }

  private:
    std::vector<FieldSpan> fields_;
    std::vector<std::uint16_t> fieldEnds_;
    std::uint32_t begin_ = 0;
    std::uint32_t end_ = 0;
};

// Every character field of a table, and fields of a table by position.
SearchedFields characterFields(const engine::TDbfTable& table);
SearchedFields fieldsAt(const engine::TDbfTable& table, std::initializer_list<int> positions);

// Bytes that may stand where a folded byte of a word is looked for in a
// record: every byte that folds to it, set by kCaseBit (which a letter's two
// cases differ by in ASCII and the Latin code pages), so that one comparison
// finds a letter in either case. A record byte set so that equals one of the
// values may be the word's byte; comparing the whole word through the
// folding table decides.
struct ProbeSet {
    static constexpr std::uint8_t kCaseBit = 0x20;
    static constexpr int kMost = 8;
    std::array<std::uint8_t, kMost> values{};
    int count = 0;
    // Whether every byte that folds to it is among the values.
    bool complete = true;

    void add(std::uint8_t byte);
    bool holds(std::uint8_t byte) const {
        const auto value = static_cast<std::uint8_t>(byte | kCaseBit);
        for (int i = 0; i < count; ++i) {
            if (values[static_cast<std::size_t>(i)] == value) {
                return true;
            }
        }
        return false;
    }
};

// The words of a quick search, folded as the table's text is (TextFolding),
// and how they are found in records: a word occurs in a record when it
// stands within one of the searched fields, letter case and accents aside.
// Each word is one bit of a mask, in the order given.
class SearchWords {
  public:
    static constexpr std::size_t kMaxWords = 64;

    // Words folded by TextFolding::foldTyped (foldedWords gives them); an
    // empty word is left out, a word given twice counts once, and words
    // beyond kMaxWords are left out.
    SearchWords(std::vector<std::string> words, const TextFolding& folding);

    bool empty() const { return words_.empty(); }
    std::size_t size() const { return words_.size(); }
    // The mask of all the words.
    std::uint64_t all() const;
    // The words of the mask `wanted` that occur in the record.
    std::uint64_t occurringIn(const unsigned char* record, const SearchedFields& fields,
                              std::uint64_t wanted) const;

  private:
    struct Word {
        std::string folded;
        // Two bytes of the word that the scan of a record looks for first, at
        // these places from the word's start, and what they may be there.
        ProbeSet first;
        ProbeSet second;
        std::uint32_t firstAt = 0;
        std::uint32_t secondAt = 0;
    };

    void choosePlacesLookedAt(Word& word) const;
    bool occurs(const Word& word, const unsigned char* record, const SearchedFields& fields) const;
    bool standsAt(const Word& word, const unsigned char* record, const SearchedFields& fields,
                  std::uint32_t start) const;
    bool occursDecoded(const Word& word, const unsigned char* record,
                       const SearchedFields& fields) const;

    TextFolding folding_;
    std::vector<Word> words_;
};

// The main issues a quick search finds: those where every word occurs in one
// of the issue's character fields or in the SUBJECT or DETAILS of one of its
// sub-issues (by ISSUEID), of all the records that are not deleted, whatever
// the tables' filters. The grid's filter then narrows them further.
//
// A main record written afterwards is tested again, against its own fields and
// the sub-issues as they were found; a sub-issue written afterwards is not
// seen until the search is made again.
class SearchMatches : public RowNarrowing {
  public:
    // One pass over each table. `subIssues` may be closed or null.
    SearchMatches(engine::TDbfTable& mainIssues, engine::TDbfTable* subIssues, SearchWords words);

    bool shows(std::uint32_t recno) const override;
    const std::vector<std::uint64_t>* bits() const override { return &bits_; }
    void recordWritten(std::uint32_t recno, std::string_view record) override;

  private:
    void findSubIssueWords(engine::TDbfTable& subIssues);
    bool matches(const unsigned char* record) const;
    void set(std::uint32_t recno, bool found);

    SearchWords words_;
    SearchedFields mainFields_;
    FieldSpan mainIssueId_;
    // For each ISSUEID (trailing blanks cut) whose sub-issues hold some of the
    // words, which ones.
    std::unordered_map<std::string, std::uint64_t> subIssueWords_;
    std::vector<std::uint64_t> bits_;
};

}  // namespace quorvel::browser
