#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvel::exports {

// Turns a table's 8-bit text in one code page (an iconv name) into UTF-8. A
// code page of one byte per character becomes a lookup table once, so a large
// export does not call iconv per value; other code pages go through iconv.
// A byte the code page leaves undefined becomes the character of the same
// number, as the grids show it. Not thread-safe.
class CodePageDecoder {
  public:
    // Raises quorvel::Exception for a code page iconv does not know.
    explicit CodePageDecoder(const std::string& codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // Appends the UTF-8 form of bytes to out.
    void appendUtf8(std::string_view bytes, std::string& out);
    std::string toUtf8(std::string_view bytes) {
        std::string out;
        appendUtf8(bytes, out);
        return out;
    }

  private:
    iconv_t converter_;
    bool singleByte_ = false;
    std::array<std::string, 256> table_;
};

// Turns UTF-8 into an 8-bit Windows code page for the formats that store such
// text (the workbook, DIF and SYLK); a character the code page cannot hold
// becomes "?". Not thread-safe.
class CodePageEncoder {
  public:
    explicit CodePageEncoder(const std::string& codePage);
    void append(std::string_view utf8, std::string& out) const;
    std::string encode(std::string_view utf8) const {
        std::string out;
        append(utf8, out);
        return out;
    }
    // The Windows number of the code page (1252 for "CP1252").
    int number() const { return number_; }

  private:
    std::unordered_map<char32_t, unsigned char> bytes_;
    int number_;
};

// The 8-bit Windows code page documents get for a table in codePage: the
// table's own when it is one ("CP1250" to "CP1258", "WINDOWS-125x", "CP874"),
// else "CP1252".
std::string windowsCodePageFor(const std::string& codePage);

// ---- UTF-8 ------------------------------------------------------------------
// The character at `at`, advancing `at`; a broken sequence gives U+FFFD and
// advances one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& at);
void appendUtf8(char32_t c, std::string& out);
std::size_t codePointCount(std::string_view text);
// The first `count` characters of text (all of it when shorter).
std::string_view firstCodePoints(std::string_view text, std::size_t count);
// text cut to at most `width` characters, ending in "..." when cut.
std::string cutToWidth(std::string_view text, std::size_t width);

}  // namespace quorvel::exports
