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
    for (table.First(); !table.Eof(); table.Next()) {
        const std::string text = table.GetEditText(field);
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
