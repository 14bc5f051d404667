#pragma once

#include "editors/delete_question.h"
#include "store/issue_stamps.h"

#include <QString>

#include <functional>

class QWidget;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class SettingsFile;
class TextCodec;
}  // namespace quorvel::store
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::editors {

// Whether an editor's next OK appends a new record or rewrites the current one;
// set by the command that prepares the editor and kept until the next one. Each
// editor has its own. The stamps follow it.
using EditorMode = store::EditorMode;

// What an editor works on, all owned by the main window: its two tables (open or
// closed), the code page of their text, the settings file, the desktop and the
// program folder, and the log-on name read at start-up.
struct IssueEditorContext {
    engine::TDbfTable* maindb = nullptr;
    engine::TDbfTable* subdb = nullptr;
    const store::TextCodec* codec = nullptr;
    store::SettingsFile* settings = nullptr;
    widgets::DesktopServices* services = nullptr;
    QString programFolder;
    std::function<QString()> logOnName;
    // The product selected in the main window's product list, which a new
    // main issue starts with (an empty text when none is); unset, none is.
    std::function<QString()> selectedProduct;
    // The window the commands' boxes belong to.
    QWidget* window = nullptr;
    // The Delete question's sentences as the main window shows them
    // (translated); unset, they are the untranslated ones.
    std::function<DeleteQuestionTexts()> deleteQuestionTexts;
};

}  // namespace quorvel::editors
