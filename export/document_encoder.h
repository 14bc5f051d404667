#pragma once

#include <string>
#include <string_view>

#include "engine/code_page.h"

namespace quorvel::exports {

// UTF-8 text to the 8-bit Windows code page a document stores its text in
// (the workbook and DIF), kUnwritableCharacter in place of each character
// the code page cannot hold: engine::CodePage::fromUtf8 with a substitute,
// but a stretch of ASCII, most of what tables hold, is copied as it is
// rather than looked up character by character.
class DocumentEncoder {
  public:
    explicit DocumentEncoder(int windowsCodePage);

    void append(std::string_view utf8, std::string& out);
    std::string encode(std::string_view utf8) {
        std::string out;
        append(utf8, out);
        return out;
    }

  private:
    engine::CodePage codePage_;
    // Whether each ASCII character is written as its own byte, one byte a
    // character, so that ASCII stretches need no conversion.
    bool keepsAscii_ = false;
};

}  // namespace quorvel::exports
