#include "browser/quick_search.h"

#include "browser/undeleted_records.h"
#include "engine/dbf_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUORVEL_SEARCH_X86 1
#endif

namespace quorvel::browser {

namespace {

// Bytes a letter's two cases differ by in ASCII and in the Latin code pages.
constexpr std::uint8_t kCaseBit = 0x20;
constexpr std::uint8_t kBlank = ' ';

std::uint32_t recordLengthOf(const engine::TDbfTable& table) {
    std::uint32_t length = 1;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const engine::TDbfFieldDef& field = table.Fields(i);
        length = std::max(length, static_cast<std::uint32_t>(field.Offset) + field.len);
    }
    return length;
}

FieldSpan spanOf(const engine::TDbfFieldDef& field) {
    return {static_cast<std::uint32_t>(field.Offset), field.len};
}

std::string_view trimmedField(const unsigned char* record, FieldSpan span) {
    std::uint32_t width = span.width;
    while (width > 0 && record[span.offset + width - 1] == kBlank) {
        --width;
    }
    return {reinterpret_cast<const char*>(record + span.offset), width};
}

// How often a byte stands in text, roughly: letters by their frequency in
// English and the languages near it, then digits, then anything else, which
// is rarest. The blank, which fills fields, is the commonest of all.
int rarity(std::uint8_t folded) {
    static constexpr std::string_view kByFrequency = "etaoinsrhldcumfpgwybvkxjqz";
    if (folded == kBlank) {
        return -1;
    }
    const auto at = kByFrequency.find(static_cast<char>(folded));
    if (at != std::string_view::npos) {
        return static_cast<int>(at);
    }
    if (folded >= '0' && folded <= '9') {
        return static_cast<int>(kByFrequency.size()) + 1;
    }
    return static_cast<int>(kByFrequency.size()) + 2;
}

// Calls found(at) for each byte in [from, to) of `bytes` that, set by
// kCaseBit, equals one of the probes, in order, until found gives true.
template <typename Found>
bool forEachProbedScalar(const unsigned char* bytes, std::uint32_t from, std::uint32_t to,
                         const std::uint8_t* probes, int probeCount, Found&& found) {
    for (std::uint32_t at = from; at < to; ++at) {
        const std::uint8_t set = bytes[at] | kCaseBit;
        for (int p = 0; p < probeCount; ++p) {
            if (set == probes[p]) {
                if (found(at)) {
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

#ifdef QUORVEL_SEARCH_X86

// The probed scan 16 bytes at a time.
template <typename Found>
bool forEachProbedSse2(const unsigned char* bytes, std::uint32_t from, std::uint32_t to,
                       const std::uint8_t* probes, int probeCount, Found&& found) {
    const __m128i caseBit = _mm_set1_epi8(static_cast<char>(kCaseBit));
    __m128i wanted[8];
    for (int p = 0; p < probeCount; ++p) {
        wanted[p] = _mm_set1_epi8(static_cast<char>(probes[p]));
    }
    std::uint32_t at = from;
    for (; at + 16 <= to; at += 16) {
        const __m128i chunk =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), caseBit);
        __m128i hits = _mm_cmpeq_epi8(chunk, wanted[0]);
        for (int p = 1; p < probeCount; ++p) {
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, wanted[p]));
        }
        for (auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hits)); mask != 0;
             mask &= mask - 1) {
            if (found(at + static_cast<std::uint32_t>(std::countr_zero(mask)))) {
                return true;
            }
        }
    }
    return forEachProbedScalar(bytes, at, to, probes, probeCount, found);
}

#endif

}  // namespace

// ---- fields -------------------------------------------------------------------

SearchedFields::SearchedFields(std::vector<FieldSpan> fields, std::uint32_t recordLength)
    : fields_(std::move(fields)), fieldEnds_(recordLength, 0) {
    begin_ = recordLength;
    for (const FieldSpan& field : fields_) {
        const std::uint32_t end = std::min(recordLength, field.offset + field.width);
        for (std::uint32_t at = field.offset; at < end; ++at) {
            fieldEnds_[at] = static_cast<std::uint16_t>(end);
        }
        if (field.offset < end) {
            begin_ = std::min(begin_, field.offset);
            end_ = std::max(end_, end);
        }
    }
    begin_ = std::min(begin_, end_);
}

SearchedFields characterFields(const engine::TDbfTable& table) {
    std::vector<FieldSpan> fields;
    for (int i = 0; i < table.FieldCount(); ++i) {
        if (table.Fields(i).field_type == 'C') {
            fields.push_back(spanOf(table.Fields(i)));
        }
    }
    return SearchedFields(std::move(fields), recordLengthOf(table));
}

SearchedFields fieldsAt(const engine::TDbfTable& table, std::initializer_list<int> positions) {
    std::vector<FieldSpan> fields;
    for (const int position : positions) {
        if (position < table.FieldCount() && table.Fields(position).field_type == 'C') {
            fields.push_back(spanOf(table.Fields(position)));
        }
    }
    return SearchedFields(std::move(fields), recordLengthOf(table));
}

// ---- words ----------------------------------------------------------------------

SearchWords::SearchWords(std::vector<std::string> words, const TextFolding& folding)
    : folding_(folding) {
    for (std::string& folded : words) {
        const bool known = std::any_of(words_.begin(), words_.end(),
                                       [&](const Word& word) { return word.folded == folded; });
        if (folded.empty() || known || words_.size() == kMaxWords) {
            continue;
        }
        Word word;
        word.folded = std::move(folded);
        if (folding_.singleByte) {
            for (std::size_t i = 1; i < word.folded.size(); ++i) {
                if (rarity(static_cast<std::uint8_t>(word.folded[i])) >
                    rarity(static_cast<std::uint8_t>(word.folded[word.anchor]))) {
                    word.anchor = i;
                }
            }
            const auto anchor = static_cast<std::uint8_t>(word.folded[word.anchor]);
            word.probed = true;
            for (int b = 0; b < 256; ++b) {
                if (folding_.folded[static_cast<std::size_t>(b)] != anchor) {
                    continue;
                }
                word.anchorBytes[static_cast<std::size_t>(b)] = true;
                const auto probe = static_cast<std::uint8_t>(b | kCaseBit);
                const auto end = word.probes.begin() + word.probeCount;
                if (std::find(word.probes.begin(), end, probe) != end) {
                    continue;
                }
                if (word.probeCount == static_cast<int>(word.probes.size())) {
                    word.probed = false;
                } else {
                    word.probes[static_cast<std::size_t>(word.probeCount++)] = probe;
                }
            }
        }
        words_.push_back(std::move(word));
    }
}

std::uint64_t SearchWords::all() const {
    return words_.size() == kMaxWords ? ~std::uint64_t{0} : (std::uint64_t{1} << words_.size()) - 1;
}

std::uint64_t SearchWords::occurringIn(const unsigned char* record, const SearchedFields& fields,
                                       std::uint64_t wanted) const {
    std::uint64_t found = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if ((wanted & bit) != 0 &&
            (folding_.singleByte ? occurs(words_[i], record, fields)
                                 : occursDecoded(words_[i], record, fields))) {
            found |= bit;
        }
    }
    return found;
}

bool SearchWords::standsAt(const Word& word, const unsigned char* record,
                           const SearchedFields& fields, std::uint32_t anchorAt) const {
    const std::uint32_t start = anchorAt - static_cast<std::uint32_t>(word.anchor);
    const auto length = static_cast<std::uint32_t>(word.folded.size());
    const std::uint32_t fieldEnd = fields.fieldEndAt(start);
    if (fieldEnd == 0 || start + length > fieldEnd || !word.anchorBytes[record[anchorAt]]) {
        return false;
    }
    for (std::uint32_t k = 0; k < length; ++k) {
        if (folding_.folded[record[start + k]] != static_cast<std::uint8_t>(word.folded[k])) {
            return false;
        }
    }
    return true;
}

bool SearchWords::occurs(const Word& word, const unsigned char* record,
                         const SearchedFields& fields) const {
    const auto length = static_cast<std::uint32_t>(word.folded.size());
    if (fields.end() - fields.begin() < length) {
        return false;
    }
    // Places of the anchor such that the whole word lies within the fields.
    const std::uint32_t from = fields.begin() + static_cast<std::uint32_t>(word.anchor);
    const std::uint32_t to = fields.end() - length + static_cast<std::uint32_t>(word.anchor) + 1;
    const auto found = [&](std::uint32_t at) { return standsAt(word, record, fields, at); };
    if (!word.probed) {
        for (std::uint32_t at = from; at < to; ++at) {
            if (found(at)) {
                return true;
            }
        }
        return false;
    }
#ifdef QUORVEL_SEARCH_X86
    return forEachProbedSse2(record, from, to, word.probes.data(), word.probeCount, found);
#else
    return forEachProbedScalar(record, from, to, word.probes.data(), word.probeCount, found);
#endif
}

bool SearchWords::occursDecoded(const Word& word, const unsigned char* record,
                                const SearchedFields& fields) const {
    for (const FieldSpan& field : fields.fields()) {
        if (folding_.foldBytes(trimmedField(record, field)).find(word.folded) !=
            std::string::npos) {
            return true;
        }
    }
    return false;
}

// ---- matches ----------------------------------------------------------------------

SearchMatches::SearchMatches(engine::TDbfTable& mainIssues, engine::TDbfTable* subIssues,
                             SearchWords words)
    : words_(std::move(words)),
      mainFields_(characterFields(mainIssues)),
      mainIssueId_(spanOf(mainIssues.Fields(0))) {
    if (subIssues != nullptr && subIssues->Active()) {
        findSubIssueWords(*subIssues);
    }
    bits_.assign((mainIssues.RecordCount() + 63) / 64, 0);
    scanUndeletedRecords(mainIssues, [this](std::uint32_t recno, const unsigned char* record) {
        if (matches(record)) {
            set(recno, true);
        }
    });
}

void SearchMatches::findSubIssueWords(engine::TDbfTable& subIssues) {
    // Fields by position: ISSUEID, SUBJECT and DETAILS.
    const SearchedFields fields = fieldsAt(subIssues, {2, 3});
    const FieldSpan owner = spanOf(subIssues.Fields(0));
    const std::uint64_t all = words_.all();
    scanUndeletedRecords(subIssues, [&](std::uint32_t, const unsigned char* record) {
        const std::uint64_t found = words_.occurringIn(record, fields, all);
        if (found != 0) {
            subIssueWords_[std::string(trimmedField(record, owner))] |= found;
        }
    });
}

bool SearchMatches::matches(const unsigned char* record) const {
    const std::uint64_t all = words_.all();
    std::uint64_t found = 0;
    if (!subIssueWords_.empty()) {
        const auto owned = subIssueWords_.find(std::string(trimmedField(record, mainIssueId_)));
        if (owned != subIssueWords_.end()) {
            found = owned->second;
        }
    }
    return (found | words_.occurringIn(record, mainFields_, all & ~found)) == all;
}

void SearchMatches::set(std::uint32_t recno, bool found) {
    const std::size_t word = (recno - 1) / 64;
    if (word >= bits_.size()) {
        bits_.resize(word + 1, 0);
    }
    const std::uint64_t bit = std::uint64_t{1} << ((recno - 1) % 64);
    if (((bits_[word] & bit) != 0) != found) {
        bits_[word] ^= bit;
        count_ = found ? count_ + 1 : count_ - 1;
    }
}

bool SearchMatches::shows(std::uint32_t recno) const {
    if (recno == 0) {
        return false;
    }
    const std::size_t word = (recno - 1) / 64;
    return word < bits_.size() && (bits_[word] >> ((recno - 1) % 64) & 1) != 0;
}

void SearchMatches::recordWritten(std::uint32_t recno, std::string_view record) {
    if (recno == 0) {
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
    // A deleted record is hidden by the table itself; a record that could not
    // be read is not found.
    const bool readable = record.size() >= mainFields_.end() && record.size() > 0;
    set(recno, readable && matches(bytes));
}

}  // namespace quorvel::browser
