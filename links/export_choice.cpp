/*
 * Maps positions in the export dialog's list to document formats, with "Clipboard" appended after
 * the last of them.
 */
#include "links/export_choice.h"

namespace quorvel::links {

QStringList exportFormatCaptions() {
    QStringList captions;
    for (const exports::DocumentFormatInfo& info : exports::kDocumentFormats) {
        captions << QString::fromLatin1(info.caption);
    }
    captions << QStringLiteral("Clipboard");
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
