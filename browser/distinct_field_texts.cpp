#include "browser/distinct_field_texts.h"

#include "browser/table_filter.h"
#include "engine/dbf_table.h"
#include "store/text_codec.h"

#include <QSet>

#include <string>
#include <unordered_set>

namespace quorvel::browser {

QStringList distinctFieldTexts(engine::TDbfTable& table, int field, const store::TextCodec& codec) {
    QStringList texts;
    ControlsDisabled quiet(table);
    // Most records repeat a value already met: those are recognised by their
    // bytes, and only a new byte spelling is decoded and compared by case.
    std::unordered_set<std::string> seenBytes;
    QSet<QString> seenFolded;
    // A character field's text is its bytes up to a NUL without the trailing
    // blanks; they are read in place instead of copied for every record.
    const bool characterField = table.Fields(field).field_type == 'C' && table.TrimCType();
    std::string text;
    for (table.First(); !table.Eof(); table.Next()) {
        if (characterField) {
            std::string_view bytes = table.FieldBytes(field);
            bytes = bytes.substr(0, bytes.find('\0'));
            const auto end = bytes.find_last_not_of(' ');
            bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
            if (bytes.empty() || seenBytes.find(std::string(bytes)) != seenBytes.end()) {
                continue;
            }
            text.assign(bytes);
        } else {
            text = table.GetEditText(field);
        }
        if (text.empty() || !seenBytes.insert(text).second) {
            continue;
        }
        const QString decoded = codec.decode(text);
        if (decoded.isEmpty()) {
            continue;
        }
        if (!seenFolded.contains(decoded.toCaseFolded())) {
            seenFolded.insert(decoded.toCaseFolded());
            texts.append(decoded);
        }
    }
    return texts;
}

}  // namespace quorvel::browser
