#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {

// A LIKE pattern ("%" any run of characters, "_" one character) split into
// its pieces once, so that testing many values against the same pattern
// repeats none of that work and allocates nothing. Matching is by bytes; a
// caller that ignores case folds the pattern and the value alike.
class LikePattern {
  public:
    explicit LikePattern(std::string_view pattern);

    // A match is found whenever one exists; the pieces between the "%" are
    // looked for in order, each at its first place, so the time stays close
    // to linear in the two lengths.
    bool matches(std::string_view value) const { return matchEnd(value) != std::string_view::npos; }
    // Where the match found in the value ends (after the last piece that is
    // not empty, so before the value's end when the pattern ends in "%"),
    // or npos when the value does not match.
    size_t matchEnd(std::string_view value) const;

  private:
    // One run of the pattern between two "%": literal characters and "_".
    struct Piece {
        size_t start = 0;
        size_t length = 0;
        // Where the piece's longest run without "_" lies in it: the literal
        // text searched for (the whole piece when it has no "_").
        size_t runAt = 0;
        size_t runLength = 0;
        bool hasAnyOne = false;
        // border[i]: length of the longest proper border of the run's first
        // i + 1 characters, for a run long enough to be searched with it;
        // made at its first search and kept for the values after.
        mutable std::vector<size_t> border;
    };

    std::string_view text(const Piece& piece) const {
        return std::string_view(pattern_).substr(piece.start, piece.length);
    }
    std::string_view run(const Piece& piece) const {
        return std::string_view(pattern_).substr(piece.start + piece.runAt, piece.runLength);
    }
    size_t findRun(std::string_view value, size_t from, const Piece& piece) const;
    size_t findPiece(std::string_view value, size_t from, const Piece& piece) const;

    std::string pattern_;
    std::vector<Piece> pieces_;
    // The pattern is "%" literal "%" with no "_" in the literal: the most
    // usual one, which is a plain search for the literal.
    bool containsLiteral_ = false;
};

}  // namespace quorvel::engine
