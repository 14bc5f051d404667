#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::engine {

enum class TokenKind {
    End,
    Symbol,   // a word: field name, keyword or function name
    Name,     // a field name in square brackets
    Literal,  // a quoted string or a number
    LeftParen,
    RightParen,
    Comparison,  // = <> >= <= > <
    Arithmetic,  // + - * /
    Comma,
    Like,
    In,
    IsNull,
    IsNotNull,
};

struct Token {
    TokenKind kind = TokenKind::End;
    // Symbols: the word (".AND." and friends already turned into AND ...);
    // bracketed names: the name; literals: the string or the number's text;
    // operators: the operator.
    std::string text;
    bool isNumber = false;  // a literal written as a number
    size_t start = 0;       // where the token starts in the source text
    size_t end = 0;         // one past its last character
};

// Reads the tokens of a filter text one at a time. Failures raise
// EDatabaseError with the language's messages.
class TDbfExprScanner {
  public:
    // A string constant keeps at most this many characters.
    static constexpr size_t kMaxStringLength = 256;

    explicit TDbfExprScanner(std::string_view source) : source_(source) {}

    const Token& current() const { return token_; }
    // Reads the next token into current().
    void next();
    // The current token as messages name it: "nothing" at the end of the text,
    // else the token as written, between single quotes.
    std::string tokenName() const;
    // The first character after pos that is not a blank or control character,
    // or '\0' at the end of the text (decides whether a word is a call).
    char peekAfterBlanks(size_t pos) const;

  private:
    void skipBlanks();
    void skipComment();
    void readString(char quote);
    void readNumber();
    void readWord();
    void readBracketedName();
    bool previousEndsOperand() const;
    bool at(size_t pos, char c) const { return pos < source_.size() && source_[pos] == c; }

    std::string_view source_;
    size_t pos_ = 0;
    Token token_;
    TokenKind previous_ = TokenKind::End;
    bool previousWasKeyword_ = false;
};

}  // namespace quorvel::engine
