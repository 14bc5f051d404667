#include "engine/filter/expr_scanner.h"

#include "engine/errors.h"
#include "engine/filter/expr_text.h"

namespace quorvel::engine {

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Bytes 0x81..0xFE are the national letters of the 8-bit code pages; they may
// start and continue a word.
bool isHighLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x81 && u <= 0xFE;
}
bool isWordChar(char c) {
    return isLetter(c) || isDigit(c) || isHighLetter(c) || c == '.' || c == '_' || c == '[' ||
           c == ']';
}
bool isNumberChar(char c) {
    return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

std::string upper(std::string_view text) {
    return asciiUpperText(text);
}

[[noreturn]] void failCharacter(std::string_view character) {
    throw EDatabaseError("Invalid filter expression character: '" + std::string(character) + "'");
}

bool isKeywordSymbol(const std::string& word) {
    const std::string u = upper(word);
    return u == "AND" || u == "OR" || u == "NOT" || u == "XOR";
}

}  // namespace

char TDbfExprScanner::peekAfterBlanks(size_t pos) const {
    while (pos < source_.size() && isBlank(source_[pos]))
        ++pos;
    return pos < source_.size() ? source_[pos] : '\0';
}

void TDbfExprScanner::skipBlanks() {
    while (pos_ < source_.size() && isBlank(source_[pos_]))
        ++pos_;
}

void TDbfExprScanner::skipComment() {
    // A comment runs to the first "*" after its opening, which must close it:
    // a comment cannot hold a "*" of its own.
    size_t star = source_.find('*', pos_ + 2);
    if (star == std::string_view::npos) {
        pos_ = source_.size();
        failCharacter("");
    }
    if (!at(star + 1, '/')) {
        pos_ = star;
        failCharacter("*");
    }
    pos_ = star + 2;
}

bool TDbfExprScanner::previousEndsOperand() const {
    switch (previous_) {
        case TokenKind::Symbol:
            return !previousWasKeyword_;
        case TokenKind::Name:
        case TokenKind::Literal:
        case TokenKind::RightParen:
            return true;
        default:
            return false;
    }
}

void TDbfExprScanner::next() {
    if (token_.kind != TokenKind::End || pos_ > 0) {
        previous_ = token_.kind;
        previousWasKeyword_ = token_.kind == TokenKind::Symbol && isKeywordSymbol(token_.text);
    }
    skipBlanks();
    if (at(pos_, '/') && at(pos_ + 1, '*')) {
        skipComment();
        skipBlanks();
    }
    token_ = Token{};
    token_.start = pos_;
    if (pos_ >= source_.size()) {
        token_.end = pos_;
        return;
    }
    const char c = source_[pos_];
    auto single = [&](TokenKind kind, size_t length) {
        token_.kind = kind;
        token_.text = std::string(source_.substr(pos_, length));
        pos_ += length;
    };
    switch (c) {
        case '!':
            single(TokenKind::Symbol, 1);
            token_.text = "NOT";
            break;
        case '\'':
        case '"':
            readString(c);
            break;
        case '(':
            single(TokenKind::LeftParen, 1);
            break;
        case ')':
            single(TokenKind::RightParen, 1);
            break;
        case ',':
            single(TokenKind::Comma, 1);
            break;
        case '*':
        case '+':
        case '/':
            single(TokenKind::Arithmetic, 1);
            break;
        case '=':
            single(TokenKind::Comparison, 1);
            break;
        case '<':
            single(TokenKind::Comparison, at(pos_ + 1, '=') || at(pos_ + 1, '>') ? 2 : 1);
            break;
        case '>':
            single(TokenKind::Comparison, at(pos_ + 1, '=') ? 2 : 1);
            break;
        case '[':
            readBracketedName();
            break;
        default:
            if (c == '-' || isDigit(c)) {
                // After an operand a "-" is the minus operator; elsewhere it
                // starts a number. A digit always starts a number, so text like
                // "(A)5" is refused rather than read as a subtraction.
                if (c == '-' && previousEndsOperand()) {
                    single(TokenKind::Arithmetic, 1);
                } else {
                    readNumber();
                }
            } else if (c == '.' || isLetter(c) || c == '_' || isHighLetter(c)) {
                readWord();
            } else {
                failCharacter(std::string_view(&source_[pos_], 1));
            }
    }
    token_.end = pos_;
}

void TDbfExprScanner::readString(char quote) {
    token_.kind = TokenKind::Literal;
    ++pos_;
    for (;;) {
        if (pos_ >= source_.size())
            throw EDatabaseError("Unterminated string constant");
        const char c = source_[pos_];
        if (c == quote) {
            if (!at(pos_ + 1, quote)) {
                ++pos_;
                return;
            }
            ++pos_;  // a doubled quote stands for one
        }
        if (token_.text.size() < kMaxStringLength)
            token_.text += c;
        ++pos_;
    }
}

void TDbfExprScanner::readNumber() {
    const size_t start = pos_++;
    while (pos_ < source_.size() && isNumberChar(source_[pos_]))
        ++pos_;
    token_.kind = TokenKind::Literal;
    token_.isNumber = true;
    token_.text = std::string(source_.substr(start, pos_ - start));
}

void TDbfExprScanner::readBracketedName() {
    const size_t close = source_.find(']', pos_ + 1);
    if (close == std::string_view::npos)
        throw EDatabaseError("Unterminated field name");
    token_.kind = TokenKind::Name;
    token_.text = std::string(source_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
}

void TDbfExprScanner::readWord() {
    const size_t start = pos_++;
    while (pos_ < source_.size() && isWordChar(source_[pos_]))
        ++pos_;
    const std::string_view word = source_.substr(start, pos_ - start);
    const std::string u = upper(word);
    token_.kind = TokenKind::Symbol;
    token_.text = std::string(word);
    if (word[0] == '.') {
        if (u == ".T.")
            token_.text = "TRUE";
        else if (u == ".F.")
            token_.text = "FALSE";
        else if (u == ".AND.")
            token_.text = "AND";
        else if (u == ".OR.")
            token_.text = "OR";
        else if (u == ".XOR.")
            token_.text = "XOR";
        else if (u == ".NOT.")
            token_.text = "NOT";
        return;
    }
    if (u == "LIKE") {
        token_.kind = TokenKind::Like;
    } else if (u == "IN") {
        token_.kind = TokenKind::In;
    } else if (u == "IS") {
        auto readLetters = [&] {
            skipBlanks();
            const size_t from = pos_;
            while (pos_ < source_.size() && isLetter(source_[pos_]))
                ++pos_;
            return upper(source_.substr(from, pos_ - from));
        };
        std::string following = readLetters();
        if (following == "NULL") {
            token_.kind = TokenKind::IsNull;
        } else if (following == "NOT" && readLetters() == "NULL") {
            token_.kind = TokenKind::IsNotNull;
        } else {
            throw EDatabaseError("Invalid use of keyword");
        }
    }
}

std::string TDbfExprScanner::tokenName() const {
    if (token_.kind == TokenKind::End)
        return "nothing";
    if (token_.kind == TokenKind::Literal && !token_.isNumber)
        return "'" + token_.text + "'";
    return "'" + std::string(source_.substr(token_.start, token_.end - token_.start)) + "'";
}

}  // namespace quorvel::engine
