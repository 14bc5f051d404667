#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QString;
class QStringView;

namespace quorvel::store {
class TextCodec;
}

namespace quorvel::browser {

// How the quick search and the sort set letter case and accents aside in a
// table's code page, so that "creme" finds "Crème" and "crème" sorts with
// "Creme". A character is folded by decomposing it, dropping its
// non-spacing marks and folding its case.
//
// In a code page of one byte per character every byte folds to one byte (the
// byte of its folded character when the code page holds that, else itself),
// so records are searched and compared byte by byte through two tables,
// without decoding. A code page of several bytes per character has no such
// tables: its text is decoded and folded into UTF-8 instead.
struct TextFolding {
    bool singleByte = true;
    // Each byte's folded byte.
    std::array<std::uint8_t, 256> folded{};
    // Each byte's place in the order of the folded characters' Unicode
    // values: bytes compare as their folded characters do.
    std::array<std::uint8_t, 256> weight{};
    // For a code page of several bytes per character: the bytes decoded,
    // folded and written as UTF-8, whose byte order is that of the
    // characters.
    std::function<std::string(std::string_view bytes)> foldBytes;
    // The text the user typed, folded, in the form records are compared in:
    // the code page's folded bytes, or UTF-8 for a code page of several bytes
    // per character. Characters the code page cannot hold stay as '?'.
    std::function<std::string(const QString& text)> foldTyped;
};

// Folds Unicode text: decomposed, without non-spacing marks, case folded.
QString foldedText(QStringView text);

// The folding of the code page `codec` converts.
TextFolding textFoldingFor(const store::TextCodec& codec);

// The words of typed text, split at white space, each folded by `folding`.
std::vector<std::string> foldedWords(const QString& typed, const TextFolding& folding);

}  // namespace quorvel::browser
