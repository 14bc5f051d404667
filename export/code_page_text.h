#pragma once

#include <string>
#include <string_view>

namespace quorvel::exports {

// A character that the 8-bit code page of a document (the workbook, DIF and
// SYLK) cannot hold is written as this (engine::CodePage::fromUtf8).
inline constexpr char kUnwritableCharacter = '?';

// The 8-bit Windows code page documents get for a table in codePage: the
// table's own when it is one ("CP1250" to "CP1258", "WINDOWS-125x", "CP874"),
// else "CP1252".
std::string windowsCodePageFor(const std::string& codePage);

// ---- UTF-8 ------------------------------------------------------------------
// The character at `at`, advancing `at`; a broken sequence gives U+FFFD and
// advances one byte (engine::nextUtf8).
char32_t nextCodePoint(std::string_view text, std::size_t& at);
std::size_t codePointCount(std::string_view text);
// The first `count` characters of text (all of it when shorter).
std::string_view firstCodePoints(std::string_view text, std::size_t count);
// text cut to at most `width` characters, ending in "..." when cut.
std::string cutToWidth(std::string_view text, std::size_t width);

}  // namespace quorvel::exports
