#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr_compare.h"
#include "engine/expr_text.h"

namespace quorvel::engine {

namespace {

constexpr char kAnyRun = '%';
constexpr char kAnyOne = '_';
constexpr size_t kNotFound = std::string_view::npos;
// Pieces up to this long are searched directly: at most this many
// comparisons per character of the value.
constexpr size_t kShortPiece = 8;

// Whether a piece of the pattern (literal characters and "_") lies on the
// value at `at`; the caller has made sure that it fits.
bool pieceMatchesAt(std::string_view value, size_t at, std::string_view piece) {
    for (size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] != kAnyOne && piece[i] != value[at + i]) {
            return false;
        }
    }
    return true;
}

bool fitsAt(std::string_view value, size_t at, std::string_view piece) {
    return at <= value.size() && piece.size() <= value.size() - at;
}

// The first place at or after `from` where a literal text occurs, in time
// linear in both lengths (Knuth-Morris-Pratt for long texts).
size_t findLiteral(std::string_view value, size_t from, std::string_view literal) {
    if (from > value.size()) {
        return kNotFound;
    }
    if (literal.size() <= kShortPiece) {
        return value.find(literal, from);
    }
    // border[i]: length of the longest proper border of literal[0..i].
    std::vector<size_t> border(literal.size(), 0);
    for (size_t i = 1, k = 0; i < literal.size(); ++i) {
        while (k > 0 && literal[i] != literal[k]) {
            k = border[k - 1];
        }
        if (literal[i] == literal[k]) {
            ++k;
        }
        border[i] = k;
    }
    size_t matched = 0;
    for (size_t i = from; i < value.size(); ++i) {
        while (matched > 0 && value[i] != literal[matched]) {
            matched = border[matched - 1];
        }
        if (value[i] == literal[matched]) {
            ++matched;
        }
        if (matched == literal.size()) {
            return i + 1 - literal.size();
        }
    }
    return kNotFound;
}

// The first place at or after `from` where a piece lies. A piece with "_" is
// anchored on its longest literal run, found as above, and checked whole
// around each place the run occurs.
size_t findPiece(std::string_view value, size_t from, std::string_view piece) {
    if (piece.find(kAnyOne) == kNotFound) {
        return findLiteral(value, from, piece);
    }
    size_t runAt = 0;
    size_t runLength = 0;
    for (size_t i = 0; i < piece.size();) {
        size_t j = i;
        while (j < piece.size() && piece[j] != kAnyOne) {
            ++j;
        }
        if (j - i > runLength) {
            runAt = i;
            runLength = j - i;
        }
        i = j + 1;
    }
    if (runLength == 0) {  // "_" only: any place with room for it
        return fitsAt(value, from, piece) ? from : kNotFound;
    }
    const std::string_view run = piece.substr(runAt, runLength);
    for (size_t search = from + runAt;;) {
        const size_t found = findLiteral(value, search, run);
        if (found == kNotFound || !fitsAt(value, found - runAt, piece)) {
            return kNotFound;
        }
        if (pieceMatchesAt(value, found - runAt, piece)) {
            return found - runAt;
        }
        search = found + 1;
    }
}

bool matchCaseSensitive(std::string_view value, std::string_view pattern) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t end = pattern.find(kAnyRun, start);
        pieces.push_back(pattern.substr(start, end == kNotFound ? kNotFound : end - start));
        if (end == kNotFound) {
            break;
        }
        start = end + 1;
    }
    const std::string_view first = pieces.front();
    if (pieces.size() == 1) {
        return value.size() == first.size() && pieceMatchesAt(value, 0, first);
    }
    // The first piece is tied to the start and the last to the end; each piece
    // between them is taken at its first place after the one before. An
    // earlier place never leaves less room for what follows, so no other
    // split of the value needs trying.
    if (!fitsAt(value, 0, first) || !pieceMatchesAt(value, 0, first)) {
        return false;
    }
    size_t position = first.size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        if (pieces[i].empty()) {
            continue;
        }
        const size_t at = findPiece(value, position, pieces[i]);
        if (at == kNotFound) {
            return false;
        }
        position = at + pieces[i].size();
    }
    const std::string_view last = pieces.back();
    return fitsAt(value, position, last) && pieceMatchesAt(value, value.size() - last.size(), last);
}

}  // namespace

bool likeMatch(std::string_view value, std::string_view pattern, bool caseInsensitive) {
    if (caseInsensitive) {
        return matchCaseSensitive(ansiUpperText(value), ansiUpperText(pattern));
    }
    return matchCaseSensitive(value, pattern);
}

}  // namespace quorvel::engine
