#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "store/code_page_policy.h"

namespace quorvel::tools {

// Converts between a table's 8-bit bytes in one code page and the tool's
// UTF-8, by the code-page policy the tool shares with the program
// (store/code_page_policy.h): tables for a code page of one byte per
// character, glibc's iconv for the others. Not thread-safe (iconv keeps
// state).
class CodePage {
  public:
    // Raises quorvel::Exception when iconv does not know the name.
    explicit CodePage(const std::string& name);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const std::string& name() const { return name_; }
    // Table bytes to UTF-8. A byte the code page does not define becomes the
    // character of the same number (and goes back to that byte in
    // fromUtf8); a broken sequence of a multi-byte code page becomes U+FFFD.
    std::string toUtf8(std::string_view bytes);
    // UTF-8 to table bytes. Raises EConvertError when the text is not UTF-8
    // or holds a character the code page cannot store: nothing is written in
    // place of it.
    std::string fromUtf8(std::string_view text);

  private:
    std::string name_;
    std::optional<store::SingleByteCodePage> singleByte_;
    iconv_t decoder_;
    iconv_t encoder_;
};

}  // namespace quorvel::tools
