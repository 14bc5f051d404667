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
// Views hear of it once, after the last step. A text that does not compile, or
// that fails on a record while the views re-read their rows, is raised; the
// table is then left unfiltered (never on a half-set or failing filter), its
// text kept, and its views showing every record.
void applyFilter(engine::TDbfTable& table, const store::TextCodec& codec, const QString& text);

// Switches filtering off; the filter text stays.
void switchFilterOff(engine::TDbfTable& table);

// The table's filter text as Unicode.
QString filterText(const engine::TDbfTable& table, const store::TextCodec& codec);

// Keeps a table's views quiet for the lifetime of the object: DisableControls
// now, EnableControls at resume() or at the end of the scope.
//
// Resuming makes the views re-read, which can fail (a filter that fails on some
// record): resume() raises that failure. The destructor only resumes a scope
// that a failure is already leaving; a second failure of the views is dropped
// there, so no exception leaves it, and the first one goes on.
class ControlsDisabled {
  public:
    explicit ControlsDisabled(engine::TDbfTable& table);
    ~ControlsDisabled();
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

    void resume();

  private:
    engine::TDbfTable& table_;
    bool resumed_ = false;
};

}  // namespace quorvel::browser
