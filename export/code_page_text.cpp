#include "export/code_page_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "engine/errors.h"
#include "export/export_settings.h"

namespace quorvel::exports {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kFallbackWindowsCodePage = 1252;

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::optional<int> windowsNumber(const std::string& codePage) {
    const std::string name = upper(codePage);
    std::string digits;
    for (const char* prefix : {"WINDOWS-", "CP"}) {
        if (name.rfind(prefix, 0) == 0) {
            digits = name.substr(std::char_traits<char>::length(prefix));
            break;
        }
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    const int number = std::stoi(digits);
    if (number == 874 || (number >= 1250 && number <= 1258)) {
        return number;
    }
    return std::nullopt;
}

// Runs one conversion of a whole text through iconv; a refused byte is
// replaced by U+FFFD and skipped.
void convertWithIconv(iconv_t converter, std::string_view input, std::string& out) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            appendUtf8(kReplacement, out);
            ++in;
            --inLeft;
        }
    }
}

}  // namespace

CodePageDecoder::CodePageDecoder(const std::string& codePage)
    : converter_(iconv_open("UTF-8", codePage.c_str())) {
    if (converter_ == kNoConverter) {
        throw Exception("Unknown code page \"" + codePage + "\"");
    }
    // A code page is of one byte per character when no byte starts a longer
    // sequence: iconv then takes each byte on its own.
    singleByte_ = true;
    for (int byte = 0; byte < 256 && singleByte_; ++byte) {
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {static_cast<char>(byte)};
        char* inPtr = in;
        std::size_t inLeft = 1;
        char out[8];
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        if (iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno == EINVAL) {
                singleByte_ = false;
                break;
            }
            std::string same;
            exports::appendUtf8(static_cast<char32_t>(byte), same);
            table_[static_cast<std::size_t>(byte)] = same;
            continue;
        }
        table_[static_cast<std::size_t>(byte)].assign(out, static_cast<std::size_t>(outPtr - out));
    }
}

CodePageDecoder::~CodePageDecoder() {
    iconv_close(converter_);
}

void CodePageDecoder::appendUtf8(std::string_view bytes, std::string& out) {
    if (singleByte_) {
        for (char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                out += c;
            } else {
                out += table_[byte];
            }
        }
        return;
    }
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(bytes);
        return;
    }
    convertWithIconv(converter_, bytes, out);
}

CodePageEncoder::CodePageEncoder(const std::string& codePage)
    : number_(windowsNumber(codePage).value_or(kFallbackWindowsCodePage)) {
    const std::string name = "CP" + std::to_string(number_);
    CodePageDecoder decoder(name);
    for (int byte = 0x80; byte < 256; ++byte) {
        const std::string utf8 = decoder.toUtf8(std::string(1, static_cast<char>(byte)));
        std::size_t at = 0;
        bytes_.emplace(nextCodePoint(utf8, at), static_cast<unsigned char>(byte));
    }
}

void CodePageEncoder::append(std::string_view utf8, std::string& out) const {
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        const char32_t c = nextCodePoint(utf8, at);
        auto found = bytes_.find(c);
        out += found != bytes_.end() ? static_cast<char>(found->second) : '?';
    }
}

std::string windowsCodePageFor(const std::string& codePage) {
    return "CP" + std::to_string(windowsNumber(codePage).value_or(kFallbackWindowsCodePage));
}

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return c;
}

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string_view firstCodePoints(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at < text.size(); ++i) {
        nextCodePoint(text, at);
    }
    return text.substr(0, at);
}

std::string cutToWidth(std::string_view text, std::size_t width) {
    if (codePointCount(text) <= width) {
        return std::string(text);
    }
    const std::size_t mark = std::char_traits<char>::length(kCutMark);
    if (width <= mark) {
        return std::string(firstCodePoints(kCutMark, width));
    }
    return std::string(firstCodePoints(text, width - mark)) + kCutMark;
}

}  // namespace quorvel::exports
