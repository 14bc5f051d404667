#include "engine/filter/expr_like.h"

#include <string>
#include <string_view>

#include "engine/filter/expr_compare.h"
#include "engine/filter/expr_text.h"

namespace quorvel::engine {

namespace {

constexpr char kAnyRun = '%';
constexpr char kAnyOne = '_';
constexpr size_t kNotFound = std::string_view::npos;
// Runs up to this long are searched directly: at most this many
// comparisons per character of the value.
constexpr size_t kShortRun = 8;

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

// border[i]: length of the longest proper border of literal[0..i]
// (Knuth-Morris-Pratt).
std::vector<size_t> bordersOf(std::string_view literal) {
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
    return border;
}

}  // namespace

LikePattern::LikePattern(std::string_view pattern) : pattern_(pattern) {
    for (size_t start = 0;;) {
        const size_t end = pattern.find(kAnyRun, start);
        Piece piece;
        piece.start = start;
        piece.length = (end == kNotFound ? pattern.size() : end) - start;
        const std::string_view pieceText = pattern.substr(piece.start, piece.length);
        piece.hasAnyOne = pieceText.find(kAnyOne) != kNotFound;
        if (!piece.hasAnyOne) {
            piece.runLength = piece.length;
        } else {
            // A piece with "_" is anchored on its longest literal run (the
            // first of equal ones).
            for (size_t i = 0; i < pieceText.size();) {
                size_t j = i;
                while (j < pieceText.size() && pieceText[j] != kAnyOne) {
                    ++j;
                }
                if (j - i > piece.runLength) {
                    piece.runAt = i;
                    piece.runLength = j - i;
                }
                i = j + 1;
            }
        }
        pieces_.push_back(std::move(piece));
        if (end == kNotFound) {
            break;
        }
        start = end + 1;
    }
    containsLiteral_ = pieces_.size() == 3 && pieces_[0].length == 0 && pieces_[2].length == 0 &&
                       pieces_[1].length > 0 && !pieces_[1].hasAnyOne;
}

// The first place at or after `from` where the piece's run occurs, in time
// linear in both lengths.
size_t LikePattern::findRun(std::string_view value, size_t from, const Piece& piece) const {
    if (from > value.size()) {
        return kNotFound;
    }
    const std::string_view literal = run(piece);
    if (literal.size() <= kShortRun) {
        return value.find(literal, from);
    }
    // Made when first needed: a value may fail before any piece is searched.
    if (piece.border.empty()) {
        piece.border = bordersOf(literal);
    }
    size_t matched = 0;
    for (size_t i = from; i < value.size(); ++i) {
        while (matched > 0 && value[i] != literal[matched]) {
            matched = piece.border[matched - 1];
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

// The first place at or after `from` where a piece lies: where its run
// occurs, checked whole around each such place.
size_t LikePattern::findPiece(std::string_view value, size_t from, const Piece& piece) const {
    if (!piece.hasAnyOne) {
        return findRun(value, from, piece);
    }
    const std::string_view whole = text(piece);
    if (piece.runLength == 0) {  // "_" only: any place with room for it
        return fitsAt(value, from, whole) ? from : kNotFound;
    }
    for (size_t search = from + piece.runAt;;) {
        const size_t found = findRun(value, search, piece);
        if (found == kNotFound || !fitsAt(value, found - piece.runAt, whole)) {
            return kNotFound;
        }
        if (pieceMatchesAt(value, found - piece.runAt, whole)) {
            return found - piece.runAt;
        }
        search = found + 1;
    }
}

size_t LikePattern::matchEnd(std::string_view value) const {
    if (containsLiteral_) {
        const size_t at = findRun(value, 0, pieces_[1]);
        return at == kNotFound ? kNotFound : at + pieces_[1].length;
    }
    const std::string_view first = text(pieces_.front());
    if (pieces_.size() == 1) {
        return value.size() == first.size() && pieceMatchesAt(value, 0, first) ? first.size()
                                                                               : kNotFound;
    }
    // The first piece is tied to the start and the last to the end; each piece
    // between them is taken at its first place after the one before. An
    // earlier place never leaves less room for what follows, so no other
    // split of the value needs trying.
    if (!fitsAt(value, 0, first) || !pieceMatchesAt(value, 0, first)) {
        return kNotFound;
    }
    size_t position = first.size();
    for (size_t i = 1; i + 1 < pieces_.size(); ++i) {
        if (pieces_[i].length == 0) {
            continue;
        }
        const size_t at = findPiece(value, position, pieces_[i]);
        if (at == kNotFound) {
            return kNotFound;
        }
        position = at + pieces_[i].length;
    }
    const std::string_view last = text(pieces_.back());
    if (!fitsAt(value, position, last) ||
        !pieceMatchesAt(value, value.size() - last.size(), last)) {
        return kNotFound;
    }
    return last.empty() ? position : value.size();
}

bool likeMatch(std::string_view value, std::string_view pattern, bool caseInsensitive) {
    if (caseInsensitive) {
        return LikePattern(ansiUpperText(pattern)).matches(ansiUpperText(value));
    }
    return LikePattern(pattern).matches(value);
}

}  // namespace quorvel::engine
