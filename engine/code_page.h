#pragma once

#include <iconv.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvel::engine {

// The character a broken sequence reads as.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character of UTF-8 text that starts at `at`, moving `at` past it.
// nullopt for bytes that are not UTF-8 (a stray or cut sequence, an overlong
// form, a surrogate, a number beyond U+10FFFF); `at` then moves past the
// first of them.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& at);
// Appends the UTF-8 form of a character.
void appendUtf8(char32_t character, std::string& out);

// The one conversion between the 8-bit text of tables, list files and
// language files in a code page (an iconv name such as "CP1252") and UTF-8,
// shared by the program, the command-line tool and the export writers.
//
// Bytes that cannot be converted:
//  - in a code page of one byte per character, a byte the code page leaves
//    undefined (0x81 in CP1252) reads as the character of the same number
//    (U+0081), and that character is written back as the same byte, so every
//    byte of a table survives being read and written unchanged;
//  - in a code page of several bytes per character, each byte iconv refuses
//    reads as U+FFFD, and a sequence cut off at the end of the text reads as
//    one U+FFFD.
// Characters that cannot be converted (the code page has no byte for them,
// or the text is not UTF-8) are never dropped silently: fromUtf8(text)
// refuses the whole text with EConvertError, and fromUtf8(text, substitute)
// writes the substitute ("?") in their place, for writers that cannot stop
// half way (a document being written, an editor posting a record).
//
// A code page of one byte per character is turned into tables once, so
// converting many values does not call iconv per value. Not thread-safe
// (iconv keeps state): give each thread its own.
class CodePage {
  public:
    // Raises quorvel::Exception when iconv does not know the name.
    explicit CodePage(const std::string& name);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const std::string& name() const { return name_; }

    // Whether the code page has one byte per character; characterOf and
    // byteOf speak only of such a code page.
    bool singleByte() const { return singleByte_; }
    char32_t characterOf(unsigned char byte) const { return characters_[byte]; }
    std::optional<unsigned char> byteOf(char32_t character) const;
    // Whether bytes 0x00 to 0x7F are the ASCII characters.
    bool asciiCompatible() const { return asciiCompatible_; }
    // Whether the printable ASCII characters, tab, CR and LF are single bytes
    // of their ASCII values, both ways. Field names, filter texts, line ends
    // and the notation of language files are written in those bytes, so a code
    // page without them (UTF-16, UTF-32, EBCDIC) cannot be the program's.
    // Unlike asciiCompatible, a code page of several bytes per character such
    // as UTF-8 may hold them.
    bool holdsAscii() const { return holdsAscii_; }

    // Bytes to UTF-8, appended to out.
    void appendUtf8(std::string_view bytes, std::string& out);
    std::string toUtf8(std::string_view bytes) {
        std::string out;
        appendUtf8(bytes, out);
        return out;
    }
    // UTF-8 to bytes. Raises EConvertError ("'<text>' cannot be written in
    // code page <name>") for a character the code page cannot hold.
    std::string fromUtf8(std::string_view text);
    // UTF-8 to bytes, with substitute in place of each character that cannot
    // be converted.
    std::string fromUtf8(std::string_view text, char substitute);

  private:
    void loadSingleByteTables();
    std::string encode(std::string_view text, const char* substitute);

    std::string name_;
    iconv_t decoder_;
    iconv_t encoder_;
    bool singleByte_ = false;
    bool asciiCompatible_ = false;
    bool holdsAscii_ = false;
    std::array<char32_t, 256> characters_{};
    std::array<std::string, 256> utf8_;
    std::unordered_map<char32_t, unsigned char> bytes_;
};

// The message that refuses a code page whose holdsAscii() is false:
// "The code page <name> cannot be used: it does not hold ASCII characters as
// single bytes".
std::string asciiRefusal(const std::string& name);

}  // namespace quorvel::engine
