#include "browser/table_filter.h"

#include "engine/table/dbf_table.h"
#include "store/text_codec.h"

namespace quorvel::browser {

ControlsDisabled::ControlsDisabled(engine::TDbfTable& table) : table_(table) {
    table_.DisableControls();
}

ControlsDisabled::~ControlsDisabled() {
    if (resumed_) {
        return;
    }
    try {
        table_.EnableControls();
    } catch (...) {
        // A failure already leaves the scope; the views were emptied by their
        // own failure and the first failure is the one reported.
    }
}

void ControlsDisabled::resume() {
    // Marked first: EnableControls has resumed the views even when they fail.
    resumed_ = true;
    table_.EnableControls();
}

namespace {

// Takes back a filter that failed while the views re-read their rows. The
// text stays, so it can be read and saved, but it is no longer applied.
void dropFailingFilter(engine::TDbfTable& table) noexcept {
    try {
        table.SetFiltered(false);
    } catch (...) {
        // The views re-read without the filter; a failure of that read (the
        // file itself) left them empty, and the filter's failure goes on.
    }
}

}  // namespace

void applyFilter(engine::TDbfTable& table, const store::TextCodec& codec, const QString& text) {
    // The grids re-read their rows on every switch; held back, they read once.
    ControlsDisabled quiet(table);
    table.SetFiltered(false);
    const QByteArray bytes = codec.encode(text);
    table.SetFilter(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    try {
        // Switching on can fail after the switch itself: when the current
        // record does not pass, the table looks for one that does.
        table.SetFiltered(true);
        quiet.resume();
    } catch (...) {
        dropFailingFilter(table);
        throw;
    }
}

void switchFilterOff(engine::TDbfTable& table) {
    table.SetFiltered(false);
}

QString filterText(const engine::TDbfTable& table, const store::TextCodec& codec) {
    return codec.decode(table.Filter());
}

}  // namespace quorvel::browser
