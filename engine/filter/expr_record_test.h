#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/filter/expr_evaluator.h"
#include "engine/filter/expr_like.h"
#include "engine/filter/expr_node.h"

namespace quorvel::engine {

// The truth test of a compiled filter, planned once per compilation so that
// the test of each record is decided on its bytes where it can be: a
// character field (or UPPER, LOWER, ANSIUPPER, ANSILOWER of one) compared by
// "=", IN or LIKE with text constants, joined by AND, OR and NOT. These are
// the filters that run over whole tables, and on a record pass the test must
// cost little next to reading the record. Everything else, and every record
// on which a shortcut cannot be sure of its answer, is left to the
// evaluator's test of the node, so the answers are always the evaluator's.
class RecordTest {
  public:
    // The tree is borrowed and must outlive the test. Options are the
    // filter options the tree was compiled with.
    RecordTest(TDBFExprNode& root, unsigned filterOptions);
    RecordTest(const RecordTest&) = delete;
    RecordTest& operator=(const RecordTest&) = delete;

    // Whether the record passes, as ExprEvaluator::test of the root tells on
    // the same bytes (nullptr: no record) with the same trimming and date
    // format. An evaluator is made only when a part of the tree needs one.
    bool passes(const unsigned char* record, bool trimCType, std::string_view dateFormat);

  private:
    using FoldTable = std::array<unsigned char, 256>;
    using ByteSet = std::array<bool, 256>;

    // Where the compared text comes from: a field's bytes, mapped byte by
    // byte through the case change of a function around it (and through the
    // upper case of foCaseInsensitive).
    struct TextSource {
        int offset = 0;
        int length = 0;
        const FoldTable* fold = nullptr;
        bool folded = false;  // whether fold maps any byte
        bool viaFunction = false;
    };

    // A text constant prepared for comparison with a source.
    struct Constant {
        std::string text;  // in the fold's case
        // Whether the constant can be told equal or unequal on the bytes: it
        // is not empty, holds no NUL, and does not end in a blank or "*".
        bool decidable = false;
        // The first eight bytes of a field that holds exactly the constant,
        // padded with blanks, as one word (unfolded fields of eight bytes
        // or more).
        std::uint64_t head = 0;
    };

    enum class Answer { No, Yes, Unsure };
    // All and Any: every part, or one, passes (AND and OR); Not: its one
    // part fails.
    enum class StepKind { All, Any, Not, Equal, In, Like, General };

    struct Step {
        StepKind kind = StepKind::General;
        TDBFExprNode* node = nullptr;  // for General and every Unsure answer
        std::vector<int> parts;        // All, Any and Not: their steps in order
        TextSource source;
        std::vector<Constant> constants;  // one for "=", the items of IN
        // "=", and IN of a folded source, whose constants are all
        // decidable: the first bytes of the field that may let it pass; any
        // other tells No at once.
        std::unique_ptr<ByteSet> firstBytes;
        std::unique_ptr<LikePattern> like;
        // LIKE of a plain field with a pattern that ends in "%" and whose
        // pieces hold no blank, "_" or NUL: matched on the field's bytes as
        // they are, padding and all (see likeOnBytes).
        bool likeOnPadding = false;
        // Such a pattern "%literal%" with a short literal: the literal, which
        // a plain search finds without the pattern's steps.
        std::string likeLiteral;
    };

    int plan(TDBFExprNode& node);
    void planJoined(TDBFExprNode& node, ExprOperator op, std::vector<int>& parts);
    bool planSource(TDBFExprNode& node, TextSource& out) const;
    Constant prepareConstant(std::string_view text) const;
    static std::unique_ptr<ByteSet> firstBytesOf(const TextSource& source,
                                                 const std::vector<Constant>& constants);
    bool run(Step& step);
    bool allEqual();
    ExprEvaluator& evaluator();
    Answer equalOnBytes(const TextSource& source, const Constant& constant) const;
    Answer equalOnWords(const TextSource& source, const Constant& constant) const;
    Answer equalByText(const TextSource& source, const Constant& constant) const;
    Answer likeOnBytes(const Step& step);

    unsigned filterOptions_;
    bool caseInsensitive_;
    std::vector<Step> steps_;
    int root_ = -1;
    // The steps of a root that is "=" alone or "=" joined by AND, else empty.
    std::vector<int> equalities_;
    // Set for the duration of one passes().
    const unsigned char* record_ = nullptr;
    bool trim_ = true;
    std::string_view dateFormat_;
    std::optional<ExprEvaluator> evaluator_;
    std::string scratch_;  // a folded field text for LIKE, reused
};

}  // namespace quorvel::engine
