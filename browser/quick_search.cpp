#include "browser/quick_search.h"

#include "browser/undeleted_records.h"
#include "engine/table/dbf_table.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUORVEL_SEARCH_X86 1
#endif

namespace quorvel::browser {

namespace {

constexpr std::uint8_t kBlank = ' ';
// The probe kind of a byte with more than two probes, compared one by one.
constexpr int kManyProbes = 0;

// How often a folded byte stands in text, roughly: letters by their
// frequency in English and the languages near it, then digits, then anything
// else, which is rarest. The blank, which fills fields, is the commonest.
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

// The places where a word may start: two of its bytes, at `firstAt` and
// `secondAt` from the start, both among their probes. Two bytes at a
// distance rule out nearly every other place, so that few are compared byte
// by byte (the filter of Wojciech Mula's SIMD substring search); the word's
// bytes with the fewest probes are taken, rare letters first.
struct WordPlaces {
    const ProbeSet& first;
    const ProbeSet& second;
    std::uint32_t firstAt;
    std::uint32_t secondAt;
};

// Calls found(at) for each start `at` in [from, to) that WordPlaces lets
// through, in order, until found gives true; byte by byte.
template <typename Found>
bool forEachStartScalar(const unsigned char* bytes, std::uint32_t from, std::uint32_t to,
                        const WordPlaces& ends, Found&& found) {
    for (std::uint32_t at = from; at < to; ++at) {
        if (ends.first.holds(bytes[at + ends.firstAt]) &&
            ends.second.holds(bytes[at + ends.secondAt]) && found(at)) {
            return true;
        }
    }
    return false;
}

#ifdef QUORVEL_SEARCH_X86

// 16 bytes at a time, which every x86-64 processor can.
template <typename Found>
bool forEachStartSse2(const unsigned char* bytes, std::uint32_t from, std::uint32_t to,
                      const WordPlaces& ends, Found&& found) {
    const __m128i caseBit = _mm_set1_epi8(static_cast<char>(ProbeSet::kCaseBit));
    const auto matching = [&](const ProbeSet& probes, const unsigned char* at) {
        const __m128i chunk =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), caseBit);
        __m128i hits = _mm_setzero_si128();
        for (int p = 0; p < probes.count; ++p) {
            hits = _mm_or_si128(
                hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(probes.values[p]))));
        }
        return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
    };
    std::uint32_t at = from;
    for (; at + 16 <= to; at += 16) {
        std::uint32_t mask = matching(ends.first, bytes + at + ends.firstAt);
        if (mask != 0) {
            mask &= matching(ends.second, bytes + at + ends.secondAt);
        }
        for (; mask != 0; mask &= mask - 1) {
            if (found(at + static_cast<std::uint32_t>(std::countr_zero(mask)))) {
                return true;
            }
        }
    }
    return forEachStartScalar(bytes, at, to, ends, found);
}

// The bytes of `chunk` equal to one of the first `count` (at least two)
// probes.
template <int Probes>
__attribute__((target("avx2"), always_inline)) inline __m256i probedAvx2(__m256i chunk,
                                                                         const __m256i* probes,
                                                                         int count) {
    __m256i hits = _mm256_cmpeq_epi8(chunk, probes[0]);
    if constexpr (Probes != 1) {
        hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(chunk, probes[1]));
    }
    if constexpr (Probes == kManyProbes) {
        for (int p = 2; p < count; ++p) {
            hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(chunk, probes[p]));
        }
    }
    return hits;
}

template <int Probes>
__attribute__((target("avx512bw"), always_inline)) inline __mmask64 probedAvx512(
    __m512i chunk, const __m512i* probes, int count) {
    __mmask64 hits = _mm512_cmpeq_epi8_mask(chunk, probes[0]);
    if constexpr (Probes != 1) {
        hits |= _mm512_cmpeq_epi8_mask(chunk, probes[1]);
    }
    if constexpr (Probes == kManyProbes) {
        for (int p = 2; p < count; ++p) {
            hits |= _mm512_cmpeq_epi8_mask(chunk, probes[p]);
        }
    }
    return hits;
}

// 32 bytes at a time, where the processor has AVX2. A byte with one or two
// probes (most letters) is compared with two, whatever their number, so the
// loop has no loop of its own; more go through the probes one by one.
template <int FirstProbes, int SecondProbes, typename Found>
__attribute__((target("avx2"))) bool forEachStartAvx2(const unsigned char* bytes,
                                                      std::uint32_t from, std::uint32_t to,
                                                      const WordPlaces& ends, Found&& found) {
    const __m256i caseBit = _mm256_set1_epi8(static_cast<char>(ProbeSet::kCaseBit));
    const int firstCount = ends.first.count;
    const int secondCount = ends.second.count;
    const std::uint32_t firstAt = ends.firstAt;
    const std::uint32_t secondAt = ends.secondAt;
    __m256i first[ProbeSet::kMost];
    __m256i second[ProbeSet::kMost];
    // Only the probes compared with: setting up all of them for each record
    // costs as much as looking through it.
    for (int p = 0; p < std::max({2, firstCount, secondCount}); ++p) {
        first[p] =
            _mm256_set1_epi8(static_cast<char>(ends.first.values[std::min(p, firstCount - 1)]));
        second[p] =
            _mm256_set1_epi8(static_cast<char>(ends.second.values[std::min(p, secondCount - 1)]));
    }
    // The last chunk ends where the starts end, over bytes looked at
    // already, whose starts it leaves out: no byte is looked at one by one.
    std::uint32_t at = from;
    while (at < to && to - from >= 32) {
        const std::uint32_t base = at + 32 <= to ? at : to - 32;
        const __m256i one = _mm256_or_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + base + firstAt)), caseBit);
        const __m256i two = _mm256_or_si256(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + base + secondAt)), caseBit);
        const __m256i both = _mm256_and_si256(probedAvx2<FirstProbes>(one, first, firstCount),
                                              probedAvx2<SecondProbes>(two, second, secondCount));
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(both));
        mask &= ~std::uint32_t{0} << (at - base);
        at = base + 32;
        for (; mask != 0; mask &= mask - 1) {
            if (found(base + static_cast<std::uint32_t>(std::countr_zero(mask)))) {
                return true;
            }
        }
    }
    // Too few starts for one chunk.
    return at < to && forEachStartSse2(bytes, at, to, ends, found);
}

// 64 bytes at a time, where the processor has AVX-512BW: a record is then
// looked through in about the time it takes to read it. Probes as for AVX2.
template <int FirstProbes, int SecondProbes, typename Found>
__attribute__((target("avx512bw"))) bool forEachStartAvx512(const unsigned char* bytes,
                                                            std::uint32_t from, std::uint32_t to,
                                                            const WordPlaces& ends, Found&& found) {
    const __m512i caseBit = _mm512_set1_epi8(static_cast<char>(ProbeSet::kCaseBit));
    const int firstCount = ends.first.count;
    const int secondCount = ends.second.count;
    const std::uint32_t firstAt = ends.firstAt;
    const std::uint32_t secondAt = ends.secondAt;
    __m512i first[ProbeSet::kMost];
    __m512i second[ProbeSet::kMost];
    // Only the probes compared with: setting up all of them for each record
    // costs as much as looking through it.
    for (int p = 0; p < std::max({2, firstCount, secondCount}); ++p) {
        first[p] =
            _mm512_set1_epi8(static_cast<char>(ends.first.values[std::min(p, firstCount - 1)]));
        second[p] =
            _mm512_set1_epi8(static_cast<char>(ends.second.values[std::min(p, secondCount - 1)]));
    }
    std::uint32_t at = from;
    while (at < to && to - from >= 64) {
        const std::uint32_t base = at + 64 <= to ? at : to - 64;
        const __m512i one = _mm512_or_si512(_mm512_loadu_si512(bytes + base + firstAt), caseBit);
        const __m512i two = _mm512_or_si512(_mm512_loadu_si512(bytes + base + secondAt), caseBit);
        auto mask =
            static_cast<std::uint64_t>(probedAvx512<FirstProbes>(one, first, firstCount) &
                                       probedAvx512<SecondProbes>(two, second, secondCount));
        mask &= ~std::uint64_t{0} << (at - base);
        at = base + 64;
        for (; mask != 0; mask &= mask - 1) {
            if (found(base + static_cast<std::uint32_t>(std::countr_zero(mask)))) {
                return true;
            }
        }
    }
    return at < to && forEachStartSse2(bytes, at, to, ends, found);
}

enum class VectorWidth { Sse2, Avx2, Avx512 };

VectorWidth processorWidth() {
    static const VectorWidth width = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw")) {
            return VectorWidth::Avx512;
        }
        return __builtin_cpu_supports("avx2") ? VectorWidth::Avx2 : VectorWidth::Sse2;
    }();
    return width;
}

std::atomic<int> vectorLimit{64};

VectorWidth usedWidth() {
    const int limit = vectorLimit.load(std::memory_order_relaxed);
    const VectorWidth widest = processorWidth();
    if (limit >= 64) {
        return widest;
    }
    if (limit >= 32) {
        return widest == VectorWidth::Sse2 ? VectorWidth::Sse2 : VectorWidth::Avx2;
    }
    return VectorWidth::Sse2;
}

#endif

#ifdef QUORVEL_SEARCH_X86

// The widest scan the processor (and the limit) allows, for probes of the
// kinds given: one, two, or more compared one by one.
template <int FirstProbes, int SecondProbes, typename Found>
bool forEachStartAtWidth(const unsigned char* bytes, std::uint32_t from, std::uint32_t to,
                         const WordPlaces& ends, Found&& found) {
    switch (usedWidth()) {
        case VectorWidth::Avx512:
            return forEachStartAvx512<FirstProbes, SecondProbes>(bytes, from, to, ends, found);
        case VectorWidth::Avx2:
            return forEachStartAvx2<FirstProbes, SecondProbes>(bytes, from, to, ends, found);
        case VectorWidth::Sse2:
            break;
    }
    return forEachStartSse2(bytes, from, to, ends, found);
}

int probeKind(const ProbeSet& probes) {
    return probes.count <= 2 ? probes.count : kManyProbes;
}

template <int FirstProbes, typename Found>
bool forEachStartWithFirst(const unsigned char* bytes, std::uint32_t from, std::uint32_t to,
                           const WordPlaces& ends, Found&& found) {
    switch (probeKind(ends.second)) {
        case 1:
            return forEachStartAtWidth<FirstProbes, 1>(bytes, from, to, ends, found);
        case 2:
            return forEachStartAtWidth<FirstProbes, 2>(bytes, from, to, ends, found);
        default:
            return forEachStartAtWidth<FirstProbes, kManyProbes>(bytes, from, to, ends, found);
    }
}

#endif

// forEachStartScalar as wide at a time as the processor compares; one or
// two probes, as most letters have, are compared without a loop.
template <typename Found>
bool forEachStart(const unsigned char* bytes, std::uint32_t from, std::uint32_t to,
                  const WordPlaces& ends, Found&& found) {
#ifdef QUORVEL_SEARCH_X86
    switch (probeKind(ends.first)) {
        case 1:
            return forEachStartWithFirst<1>(bytes, from, to, ends, found);
        case 2:
            return forEachStartWithFirst<2>(bytes, from, to, ends, found);
        default:
            return forEachStartWithFirst<kManyProbes>(bytes, from, to, ends, found);
    }
#else
    return forEachStartScalar(bytes, from, to, ends, found);
#endif
}

}  // namespace

int searchVectorBytes() {
#ifdef QUORVEL_SEARCH_X86
    switch (usedWidth()) {
        case VectorWidth::Avx512:
            return 64;
        case VectorWidth::Avx2:
            return 32;
        case VectorWidth::Sse2:
            break;
    }
    return 16;
#else
    return 1;
#endif
}

void limitSearchVectorBytes(int bytes) {
#ifdef QUORVEL_SEARCH_X86
    vectorLimit.store(bytes, std::memory_order_relaxed);
#else
    static_cast<void>(bytes);
#endif
}

// ---- probes ---------------------------------------------------------------------

void ProbeSet::add(std::uint8_t byte) {
    const auto value = static_cast<std::uint8_t>(byte | kCaseBit);
    const auto end = values.begin() + count;
    if (std::find(values.begin(), end, value) != end) {
        return;
    }
    if (count == kMost) {
        complete = false;
    } else {
        values[static_cast<std::size_t>(count++)] = value;
    }
}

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
            choosePlacesLookedAt(word);
        }
        words_.push_back(std::move(word));
    }
}

void SearchWords::choosePlacesLookedAt(Word& word) const {
    std::vector<ProbeSet> probes(word.folded.size());
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        for (std::size_t i = 0; i < word.folded.size(); ++i) {
            if (folding_.folded[byte] == static_cast<std::uint8_t>(word.folded[i])) {
                probes[i].add(byte);
            }
        }
    }
    // Fewer probes first, then the rarer letter; the second place as far from
    // the first as such a byte stands, so that the two rarely meet by chance.
    const auto cost = [&](std::size_t i) {
        return probes[i].count * 64 - rarity(static_cast<std::uint8_t>(word.folded[i]));
    };
    std::size_t first = 0;
    for (std::size_t i = 1; i < probes.size(); ++i) {
        if (cost(i) < cost(first)) {
            first = i;
        }
    }
    std::size_t second = first;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (i == first) {
            continue;
        }
        const auto distance = [&](std::size_t j) { return j > first ? j - first : first - j; };
        if (second == first || probes[i].count < probes[second].count ||
            (probes[i].count == probes[second].count && distance(i) > distance(second))) {
            second = i;
        }
    }
    word.first = probes[first];
    word.second = probes[second];
    word.firstAt = static_cast<std::uint32_t>(first);
    word.secondAt = static_cast<std::uint32_t>(second);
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
                           const SearchedFields& fields, std::uint32_t start) const {
    const auto length = static_cast<std::uint32_t>(word.folded.size());
    const std::uint32_t fieldEnd = fields.fieldEndAt(start);
    if (fieldEnd == 0 || start + length > fieldEnd) {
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
    // Starts such that the whole word lies within the fields' bytes.
    const std::uint32_t from = fields.begin();
    const std::uint32_t to = fields.end() - length + 1;
    const auto found = [&](std::uint32_t at) { return standsAt(word, record, fields, at); };
    if (!word.first.complete || !word.second.complete) {
        for (std::uint32_t at = from; at < to; ++at) {
            if (found(at)) {
                return true;
            }
        }
        return false;
    }
    return forEachStart(record, from, to,
                        WordPlaces{word.first, word.second, word.firstAt, word.secondAt}, found);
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
    bits_[word] = found ? bits_[word] | bit : bits_[word] & ~bit;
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
