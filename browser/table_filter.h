#pragma once

#include <QString>

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class TextCodec;
}

namespace quorvel::browser {

// Sets a table's filter the one way the program does it: switch filtering off,
// set the text, switch it on, so the new text is compiled. The text is handed to
// the table in the tables' code page, so constants compare with the stored bytes.
// Views hear of it once, after the last step. A text that does not compile is
// raised; the table is then left unfiltered (never on a half-set filter).
void applyFilter(engine::TDbfTable& table, const store::TextCodec& codec, const QString& text);

// Switches filtering off; the filter text stays.
void switchFilterOff(engine::TDbfTable& table);

// The table's filter text as Unicode.
QString filterText(const engine::TDbfTable& table, const store::TextCodec& codec);

// Keeps a table's views quiet for the lifetime of the object: DisableControls
// now, EnableControls at the end of the scope, also when a failure leaves it.
class ControlsDisabled {
  public:
    explicit ControlsDisabled(engine::TDbfTable& table);
    ~ControlsDisabled();
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

  private:
    engine::TDbfTable& table_;
};

}  // namespace quorvel::browser
