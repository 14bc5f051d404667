#include "links/export_choice.h"

#include "store/program_texts.h"

#include <array>

namespace quorvel::links {

namespace {

namespace texts = store::texts;

// The captions of the document formats in their order, as languages give them.
constexpr std::array kFormatTexts{
    &texts::kFormatHtml,         &texts::kFormatWord,     &texts::kFormatExcel,
    &texts::kFormatText,         &texts::kFormatRichText, &texts::kFormatCsv,
    &texts::kFormatTabSeparated, &texts::kFormatDif,      &texts::kFormatSylk,
};
static_assert(kFormatTexts.size() == exports::kDocumentFormats.size());

}  // namespace

QStringList exportFormatCaptions() {
    QStringList captions;
    for (const store::ProgramText* text : kFormatTexts) {
        captions << store::shownText(*text);
    }
    captions << store::shownText(texts::kFormatClipboard);
    return captions;
}

// With three document formats at 0 to 2, "Clipboard" would be 3.
int clipboardFormatIndex() {
    return static_cast<int>(exports::kDocumentFormats.size());
}

std::optional<exports::DocumentFormat> documentFormatAt(int index) {
    // Negative and too large indexes also give none.
    if (index < 0 || index >= clipboardFormatIndex()) {
        return std::nullopt;
    }
    return exports::kDocumentFormats[static_cast<std::size_t>(index)].format;
}

}  // namespace quorvel::links
