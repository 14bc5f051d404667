#include "export/document_encoder.h"

#include "export/code_page_text.h"

namespace quorvel::exports {

namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

bool isAscii(char c) {
    return static_cast<unsigned char>(c) < kFirstNonAscii;
}

}  // namespace

DocumentEncoder::DocumentEncoder(int windowsCodePage)
    : codePage_("CP" + std::to_string(windowsCodePage)) {
    keepsAscii_ = codePage_.singleByte();
    for (char32_t c = 0; c < kFirstNonAscii && keepsAscii_; ++c) {
        keepsAscii_ = codePage_.byteOf(c) == static_cast<unsigned char>(c);
    }
}

void DocumentEncoder::append(std::string_view utf8, std::string& out) {
    if (!keepsAscii_) {
        out += codePage_.fromUtf8(utf8, kUnwritableCharacter);
        return;
    }
    // No UTF-8 sequence holds an ASCII byte, so the text splits into ASCII
    // stretches and others without cutting a character, and each other
    // stretch converts as it would within the whole text.
    while (!utf8.empty()) {
        std::size_t ascii = 0;
        while (ascii < utf8.size() && isAscii(utf8[ascii])) {
            ++ascii;
        }
        out.append(utf8.substr(0, ascii));
        utf8.remove_prefix(ascii);
        std::size_t other = 0;
        while (other < utf8.size() && !isAscii(utf8[other])) {
            ++other;
        }
        if (other > 0) {
            out += codePage_.fromUtf8(utf8.substr(0, other), kUnwritableCharacter);
            utf8.remove_prefix(other);
        }
    }
}

}  // namespace quorvel::exports
