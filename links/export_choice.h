#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "export/document_format.h"

namespace quorvel::links {

// What the user chose in the export dialog: one of the offered formats (the
// document formats in their order, then "Clipboard") and, for a document,
// whether it is only viewed or written to a file.
struct ExportChoice {
    int format = 0;  // index into exportFormatCaptions(); "HTML" at first
    bool viewOnly = true;
    bool operator==(const ExportChoice&) const = default;
};

// The captions of the dialog's list, in its order.
QStringList exportFormatCaptions();
// The index of "Clipboard" in that list.
int clipboardFormatIndex();
// The document format of an index; none for "Clipboard".
std::optional<exports::DocumentFormat> documentFormatAt(int index);

}  // namespace quorvel::links
