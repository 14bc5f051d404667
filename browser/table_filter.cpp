#include "browser/table_filter.h"

#include "engine/dbf_table.h"
#include "store/text_codec.h"

namespace quorvel::browser {

ControlsDisabled::ControlsDisabled(engine::TDbfTable& table) : table_(table) {
    table_.DisableControls();
}

ControlsDisabled::~ControlsDisabled() {
    table_.EnableControls();
}

void applyFilter(engine::TDbfTable& table, const store::TextCodec& codec, const QString& text) {
    // The grids re-read their rows on every switch; held back, they read once.
    ControlsDisabled quiet(table);
    table.SetFiltered(false);
    const QByteArray bytes = codec.encode(text);
    table.SetFilter(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    table.SetFiltered(true);
}

void switchFilterOff(engine::TDbfTable& table) {
    table.SetFiltered(false);
}

QString filterText(const engine::TDbfTable& table, const store::TextCodec& codec) {
    return codec.decode(table.Filter());
}

}  // namespace quorvel::browser
