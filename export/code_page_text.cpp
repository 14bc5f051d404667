/*
 * Chooses the Windows code page for a document and measures and cuts UTF-8 text by characters
 * instead of bytes. cutToWidth builds on the counting and prefix functions, and the prefix
 * function steps with nextCodePoint, so a cut falls between characters.
 */
#include "export/code_page_text.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/code_page.h"
#include "export/export_settings.h"

namespace quorvel::exports {

namespace {

constexpr int kFallbackWindowsCodePage = 1252;

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The prefix is matched without regard to case: "windows-1251" gives 1251. "CP866" parses as 866
// but is outside the accepted numbers, so windowsCodePageFor answers "CP1252" for it.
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

}  // namespace

std::string windowsCodePageFor(const std::string& codePage) {
    return "CP" + std::to_string(windowsNumber(codePage).value_or(kFallbackWindowsCodePage));
}

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    return engine::nextUtf8(text, at).value_or(engine::kReplacementCharacter);
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
        // count as one character.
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
    // The result is a view into text and must not outlive it.
    return text.substr(0, at);
}

std::string cutToWidth(std::string_view text, std::size_t width) {
    if (codePointCount(text) <= width) {
        return std::string(text);
    }
    const std::size_t mark = std::char_traits<char>::length(kCutMark);
    // With the three-character mark, a width of 2 gives just "..", while "abcdefgh" cut to 5 gives
    // "ab...".
    if (width <= mark) {
        return std::string(firstCodePoints(kCutMark, width));
    }
    return std::string(firstCodePoints(text, width - mark)) + kCutMark;
}

}  // namespace quorvel::exports
