#include "engine/filter/expr_record_test.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/field_codec.h"
#include "engine/filter/expr_functions.h"
#include "engine/filter/expr_text.h"
#include "engine/filter_expression.h"

namespace quorvel::engine {

namespace {

constexpr unsigned char kBlank = ' ';
constexpr unsigned char kPrefixMark = '*';

bool isCaseChange(ExprFunction f) {
    return f == ExprFunction::Upper || f == ExprFunction::Lower || f == ExprFunction::AnsiUpper ||
           f == ExprFunction::AnsiLower;
}

char applyCaseChange(ExprFunction f, char c) {
    switch (f) {
        case ExprFunction::Upper:
            return asciiUpper(c);
        case ExprFunction::Lower:
            return asciiLower(c);
        case ExprFunction::AnsiUpper:
            return ansiUpper(c);
        default:
            return ansiLower(c);
    }
}

using FoldTable = std::array<unsigned char, 256>;

// The byte maps of the case changes, each alone and followed by the upper
// case of foCaseInsensitive; made once.
const FoldTable& foldTable(std::optional<ExprFunction> change, bool caseInsensitive) {
    static const std::array<FoldTable, 10> tables = [] {
        std::array<FoldTable, 10> made{};
        const ExprFunction changes[] = {ExprFunction::Upper, ExprFunction::Lower,
                                        ExprFunction::AnsiUpper, ExprFunction::AnsiLower};
        for (size_t t = 0; t < made.size(); ++t) {
            for (int i = 0; i < 256; ++i) {
                char c = static_cast<char>(i);
                if (t % 5 != 0)
                    c = applyCaseChange(changes[t % 5 - 1], c);
                if (t >= 5)
                    c = ansiUpper(c);
                made[t][static_cast<size_t>(i)] = static_cast<unsigned char>(c);
            }
        }
        return made;
    }();
    size_t index = 0;
    if (change) {
        index = *change == ExprFunction::Upper       ? 1
                : *change == ExprFunction::Lower     ? 2
                : *change == ExprFunction::AnsiUpper ? 3
                                                     : 4;
    }
    return tables[index + (caseInsensitive ? 5 : 0)];
}

bool isTextConstant(const TDBFExprNode& node) {
    return node.kind == NodeKind::Constant && node.data.isString();
}

bool allBlanks(const unsigned char* p, size_t n) {
    // Fields are mostly padding: eight blanks at a time.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word != kEightBlanks)
            return false;
    }
    for (; n > 0; ++p, --n) {
        if (*p != kBlank)
            return false;
    }
    return true;
}

// A pattern that can be matched on a field's padded bytes: its pieces cannot
// meet the padding or what follows a NUL, and the end is not tied to the
// text's end.
bool matchesOnPadding(std::string_view pattern) {
    return !pattern.empty() && pattern.back() == '%' &&
           pattern.find_first_not_of('%') != std::string_view::npos &&
           pattern.find_first_of(std::string_view(" _\0", 3)) == std::string_view::npos;
}

// The literal of a pattern "%literal%" short enough to be searched for
// directly, else empty.
std::string containedLiteral(std::string_view pattern) {
    constexpr size_t kDirectSearch = 8;
    if (pattern.size() < 3 || pattern.front() != '%' || pattern.back() != '%')
        return std::string();
    const std::string_view literal = pattern.substr(1, pattern.size() - 2);
    if (literal.size() > kDirectSearch || literal.find_first_of("%_") != std::string_view::npos)
        return std::string();
    return std::string(literal);
}

}  // namespace

RecordTest::RecordTest(TDBFExprNode& root, unsigned filterOptions)
    : filterOptions_(filterOptions), caseInsensitive_((filterOptions & foCaseInsensitive) != 0) {
    root_ = plan(root);
    // The filters the program itself sets: one "=" of a field and a text, or
    // several joined by AND.
    const Step& top = steps_[static_cast<size_t>(root_)];
    const auto isEqual = [this](int index) {
        return steps_[static_cast<size_t>(index)].kind == StepKind::Equal;
    };
    if (top.kind == StepKind::Equal) {
        equalities_.push_back(root_);
    } else if (top.kind == StepKind::All &&
               std::all_of(top.parts.begin(), top.parts.end(), isEqual)) {
        equalities_ = top.parts;
    }
}

bool RecordTest::planSource(TDBFExprNode& node, TextSource& out) const {
    TDBFExprNode* field = &node;
    TextSource source;
    std::optional<ExprFunction> change;
    if (node.kind == NodeKind::Function) {
        if (!isCaseChange(node.function) || node.args.size() != 1)
            return false;
        change = node.function;
        field = node.args[0];
        source.viaFunction = true;
    }
    if (field->kind != NodeKind::Field || field->field.letter != 'C' || field->field.length <= 0)
        return false;
    source.offset = field->field.offset;
    source.length = field->field.length;
    source.fold = &foldTable(change, caseInsensitive_);
    source.folded = change.has_value() || caseInsensitive_;
    if (source.viaFunction) {
        // The case change keeps its argument's size and width, as it sets
        // them whenever it is evaluated; a shortcut does not evaluate it.
        node.dataSize = field->dataSize;
        node.width = field->width;
    }
    out = source;
    return true;
}

RecordTest::Constant RecordTest::prepareConstant(std::string_view text) const {
    Constant constant;
    constant.text = caseInsensitive_ ? ansiUpperText(text) : std::string(text);
    const std::string& t = constant.text;
    constant.decidable = !t.empty() && t.find('\0') == std::string::npos &&
                         static_cast<unsigned char>(t.back()) != kBlank &&
                         static_cast<unsigned char>(t.back()) != kPrefixMark;
    char head[sizeof constant.head];
    std::memset(head, kBlank, sizeof head);
    std::memcpy(head, t.data(), std::min(t.size(), sizeof head));
    std::memcpy(&constant.head, head, sizeof head);
    return constant;
}

std::unique_ptr<RecordTest::ByteSet> RecordTest::firstBytesOf(
    const TextSource& source, const std::vector<Constant>& constants) {
    auto set = std::make_unique<ByteSet>();
    for (const Constant& constant : constants) {
        if (!constant.decidable)
            return nullptr;
        for (size_t b = 0; b < set->size(); ++b) {
            (*set)[b] =
                (*set)[b] || (*source.fold)[b] == static_cast<unsigned char>(constant.text[0]);
        }
    }
    (*set)[kPrefixMark] = true;
    return set;
}

int RecordTest::plan(TDBFExprNode& node) {
    Step step;
    step.node = &node;
    if (node.kind == NodeKind::Operator) {
        switch (node.op) {
            case ExprOperator::And:
            case ExprOperator::Or:
                planJoined(node, node.op, step.parts);
                step.kind = node.op == ExprOperator::And ? StepKind::All : StepKind::Any;
                break;
            case ExprOperator::Not:
                step.parts.push_back(plan(*node.left));
                step.kind = StepKind::Not;
                break;
            case ExprOperator::Equal: {
                // "=" is symmetric, so the constant may stand on either side.
                TDBFExprNode* sourceNode = node.left;
                TDBFExprNode* constantNode = node.right;
                if (isTextConstant(*sourceNode))
                    std::swap(sourceNode, constantNode);
                if (isTextConstant(*constantNode) && planSource(*sourceNode, step.source)) {
                    step.constants.push_back(prepareConstant(constantNode->data.stringValue()));
                    step.firstBytes = firstBytesOf(step.source, step.constants);
                    step.kind = StepKind::Equal;
                }
                break;
            }
            case ExprOperator::In: {
                bool allConstants = !node.args.empty();
                for (const TDBFExprNode* item : node.args)
                    allConstants = allConstants && isTextConstant(*item);
                if (allConstants && planSource(*node.left, step.source)) {
                    for (const TDBFExprNode* item : node.args)
                        step.constants.push_back(prepareConstant(item->data.stringValue()));
                    // Several items: each item's word compare tells faster than
                    // a set of first bytes that most records pass.
                    if (step.source.folded)
                        step.firstBytes = firstBytesOf(step.source, step.constants);
                    step.kind = StepKind::In;
                }
                break;
            }
            case ExprOperator::Like:
                if (isTextConstant(*node.right) && planSource(*node.left, step.source)) {
                    const std::string pattern = caseInsensitive_
                                                    ? ansiUpperText(node.right->data.stringValue())
                                                    : std::string(node.right->data.stringValue());
                    step.like = std::make_unique<LikePattern>(pattern);
                    step.likeOnPadding = !step.source.folded && matchesOnPadding(pattern);
                    if (step.likeOnPadding)
                        step.likeLiteral = containedLiteral(pattern);
                    step.kind = StepKind::Like;
                    if (scratch_.size() < static_cast<size_t>(step.source.length))
                        scratch_.resize(static_cast<size_t>(step.source.length));
                }
                break;
            default:
                break;
        }
    }
    steps_.push_back(std::move(step));
    return static_cast<int>(steps_.size()) - 1;
}

// The operands of a chain of one operator, a AND b AND c as (a AND b) AND c,
// in their order, so that the chain is one step and a record's test goes
// down no deeper than the filter's nesting of different operators.
void RecordTest::planJoined(TDBFExprNode& node, ExprOperator op, std::vector<int>& parts) {
    for (TDBFExprNode* operand : {node.left, node.right}) {
        if (operand->kind == NodeKind::Operator && operand->op == op) {
            planJoined(*operand, op, parts);
        } else {
            parts.push_back(plan(*operand));
        }
    }
}

bool RecordTest::passes(const unsigned char* record, bool trimCType, std::string_view dateFormat) {
    record_ = record;
    trim_ = trimCType;
    dateFormat_ = dateFormat;
    evaluator_.reset();
    if (record == nullptr) {
        // No record: no field has a value, which only the evaluator answers.
        return evaluator().test(*steps_[static_cast<size_t>(root_)].node);
    }
    if (!equalities_.empty())
        return allEqual();
    return run(steps_[static_cast<size_t>(root_)]);
}

// The same as run for a root that is one "=" or several joined by AND, in a
// loop without the steps' dispatch: this is what most record passes test.
bool RecordTest::allEqual() {
    for (const int index : equalities_) {
        Step& step = steps_[static_cast<size_t>(index)];
        if (step.firstBytes && !(*step.firstBytes)[record_[step.source.offset]])
            return false;
        const Answer answer = equalOnBytes(step.source, step.constants.front());
        if (answer == Answer::No || (answer == Answer::Unsure && !evaluator().test(*step.node)))
            return false;
    }
    return true;
}

ExprEvaluator& RecordTest::evaluator() {
    if (!evaluator_)
        evaluator_.emplace(record_, trim_, filterOptions_, dateFormat_);
    return *evaluator_;
}

bool RecordTest::run(Step& step) {
    Answer answer = Answer::Unsure;
    switch (step.kind) {
        case StepKind::All:
            for (const int part : step.parts) {
                if (!run(steps_[static_cast<size_t>(part)]))
                    return false;
            }
            return true;
        case StepKind::Any:
            for (const int part : step.parts) {
                if (run(steps_[static_cast<size_t>(part)]))
                    return true;
            }
            return false;
        case StepKind::Not:
            return !run(steps_[static_cast<size_t>(step.parts.front())]);
        case StepKind::Equal:
            if (step.firstBytes && !(*step.firstBytes)[record_[step.source.offset]])
                return false;
            answer = equalOnBytes(step.source, step.constants.front());
            break;
        case StepKind::In:
            if (step.firstBytes && !(*step.firstBytes)[record_[step.source.offset]])
                return false;
            // Unsure items are settled by the evaluator, unless another item
            // matches for certain.
            answer = Answer::No;
            for (const Constant& item : step.constants) {
                const Answer one = equalOnBytes(step.source, item);
                if (one == Answer::Yes) {
                    answer = Answer::Yes;
                    break;
                }
                if (one == Answer::Unsure)
                    answer = Answer::Unsure;
            }
            break;
        case StepKind::Like:
            answer = likeOnBytes(step);
            break;
        case StepKind::General:
            break;
    }
    if (answer == Answer::Unsure)
        return evaluator().test(*step.node);
    return answer == Answer::Yes;
}

// "=" of the source's text and a constant, on the field's bytes. The text is
// the bytes up to the first NUL, without trailing blanks when trimming; a
// text that ends in "*" compares only its beginning, and only such a text
// is left to the evaluator. Bytes that spell the constant followed by a NUL
// or by padding are equal. Where the bytes first differ from the constant
// (position k) mostly tells the rest: at k = 0 the text is empty, Null, or
// starts with another character, so unequal even as a prefix unless that
// byte is "*"; later, a byte that is no blank, NUL or "*" continues the text
// past k with another character, so also unequal whatever its end. Anything
// else is decided on the text.
RecordTest::Answer RecordTest::equalOnBytes(const TextSource& source,
                                            const Constant& constant) const {
    if (!constant.decidable)
        return Answer::Unsure;
    if (!source.folded && source.length >= static_cast<int>(sizeof constant.head))
        return equalOnWords(source, constant);
    const unsigned char* p = record_ + source.offset;
    const FoldTable& fold = *source.fold;
    const auto* c = reinterpret_cast<const unsigned char*>(constant.text.data());
    const size_t n = constant.text.size();
    const size_t width = static_cast<size_t>(source.length);
    if (fold[p[0]] != c[0])
        return p[0] == kPrefixMark ? Answer::Unsure : Answer::No;
    if (n <= width) {
        size_t same = 1;
        while (same < n && fold[p[same]] == c[same])
            ++same;
        if (same == n && (n == width || p[n] == '\0' || (trim_ && allBlanks(p + n, width - n)))) {
            return Answer::Yes;
        }
        if (same < n && p[same] != kBlank && p[same] != '\0' && p[same] != kPrefixMark)
            return Answer::No;
    }
    return equalByText(source, constant);
}

// The same for an unfolded field of eight bytes or more: its first eight
// bytes against the constant's padded head in one comparison, so that the
// usual answers take few branches.
RecordTest::Answer RecordTest::equalOnWords(const TextSource& source,
                                            const Constant& constant) const {
    const unsigned char* p = record_ + source.offset;
    const size_t n = constant.text.size();
    const size_t width = static_cast<size_t>(source.length);
    constexpr size_t kWord = sizeof constant.head;
    std::uint64_t bytes;
    std::memcpy(&bytes, p, kWord);
    const std::uint64_t diff = bytes ^ constant.head;
    if (diff != 0) {
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                   : std::countl_zero(diff);
        const size_t k = static_cast<size_t>(bit) / 8;
        if (k < n) {
            const unsigned char b = p[k];
            const bool textEnds = b == kBlank || b == '\0';
            if (b != kPrefixMark && (k == 0 || !textEnds))
                return Answer::No;
        }
        return equalByText(source, constant);
    }
    // The head holds the constant's first eight bytes, or all of it and
    // padding up to the eighth.
    const auto* c = reinterpret_cast<const unsigned char*>(constant.text.data());
    if (n <= width && (n <= kWord || std::memcmp(p + kWord, c + kWord, n - kWord) == 0)) {
        const size_t end = std::max(n, kWord);
        if (end == width || (n > kWord && p[n] == '\0') ||
            (trim_ && allBlanks(p + end, width - end))) {
            return Answer::Yes;
        }
    }
    return equalByText(source, constant);
}

// "=" decided on the text itself (a NUL may end it before the padding).
RecordTest::Answer RecordTest::equalByText(const TextSource& source,
                                           const Constant& constant) const {
    const unsigned char* p = record_ + source.offset;
    const FoldTable& fold = *source.fold;
    const auto* c = reinterpret_cast<const unsigned char*>(constant.text.data());
    const size_t n = constant.text.size();
    const std::optional<std::string_view> text = decodeCharField(p, source.length, trim_);
    if (!text || text->empty())
        return Answer::No;
    if (static_cast<unsigned char>(text->back()) == kPrefixMark)
        return Answer::Unsure;
    if (text->size() != n)
        return Answer::No;
    for (size_t i = 0; i < n; ++i) {
        if (fold[static_cast<unsigned char>((*text)[i])] != c[i])
            return Answer::No;
    }
    return Answer::Yes;
}

// LIKE of the source's text and the compiled pattern. A field without a
// value does not match; a case change of one gives blanks, which is left to
// the evaluator.
//
// A pattern fit for matching on the padding is first looked for in the
// field's bytes as they are. Its pieces cannot lie on blanks or a NUL, so
// each is found at the same place as in the text, which is the bytes' start;
// no match in the bytes is no match in the text, and a match that ends
// before any NUL is one in the text. A NUL earlier leaves it to the text.
RecordTest::Answer RecordTest::likeOnBytes(const Step& step) {
    const TextSource& source = step.source;
    const unsigned char* p = record_ + source.offset;
    if (step.likeOnPadding) {
        const std::string_view bytes(reinterpret_cast<const char*>(p),
                                     static_cast<size_t>(source.length));
        size_t end = std::string_view::npos;
        if (!step.likeLiteral.empty()) {
            const size_t at = bytes.find(step.likeLiteral);
            end = at == std::string_view::npos ? at : at + step.likeLiteral.size();
        } else {
            end = step.like->matchEnd(bytes);
        }
        if (end == std::string_view::npos)
            return Answer::No;
        if (std::memchr(p, '\0', end) == nullptr)
            return Answer::Yes;
    }
    const std::optional<std::string_view> text = decodeCharField(p, source.length, trim_);
    if (!text)
        return source.viaFunction ? Answer::Unsure : Answer::No;
    if (!source.folded)
        return step.like->matches(*text) ? Answer::Yes : Answer::No;
    for (size_t i = 0; i < text->size(); ++i) {
        scratch_[i] = static_cast<char>((*source.fold)[static_cast<unsigned char>((*text)[i])]);
    }
    return step.like->matches(std::string_view(scratch_).substr(0, text->size())) ? Answer::Yes
                                                                                  : Answer::No;
}

}  // namespace quorvel::engine
