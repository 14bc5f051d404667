#pragma once

#include <QString>

#include <functional>

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class DesktopServices;
class SettingsFile;
class TextCodec;
}  // namespace quorvel::store

namespace quorvel::editors {

// Whether an editor's next OK appends a new record or rewrites the current one;
// set by the command that prepares the editor and kept until the next one. Each
// editor has its own.
enum class EditorMode { Add, Edit };

// What an editor works on, all owned by the main window: its two tables (open or
// closed), the code page of their text, the settings file, the desktop and the
// program folder, and the log-on name read at start-up.
struct IssueEditorContext {
    engine::TDbfTable* maindb = nullptr;
    engine::TDbfTable* subdb = nullptr;
    const store::TextCodec* codec = nullptr;
    store::SettingsFile* settings = nullptr;
    store::DesktopServices* services = nullptr;
    QString programFolder;
    std::function<QString()> logOnName;
};

}  // namespace quorvel::editors
