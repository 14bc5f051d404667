#include "tools/tool_run.h"

#include <memory>

#include "engine/code_page.h"
#include "engine/errors.h"
#include "tools/create_commands.h"
#include "tools/edit_commands.h"
#include "tools/export_command.h"
#include "tools/json_text.h"
#include "tools/read_commands.h"
#include "tools/tool_options.h"
#include "tools/tool_usage.h"
#include "tools/usage_error.h"

namespace quorvel::tools {

namespace {

constexpr char kProgramName[] = "quorvel-dbf";

void runCommand(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out) {
    switch (options.command) {
        case ToolCommand::info:
            runInfo(options, codePage, out);
            break;
        case ToolCommand::list:
            runList(options, codePage, out);
            break;
        case ToolCommand::count:
            runCount(options, codePage, out);
            break;
        case ToolCommand::create:
            runCreate(options);
            break;
        case ToolCommand::append:
            runAppend(options, codePage, out);
            break;
        case ToolCommand::set:
            runSet(options, codePage);
            break;
        case ToolCommand::remove:
            runDelete(options);
            break;
        case ToolCommand::newDatabase:
            runNewDatabase(options, out);
            break;
        case ToolCommand::exportTable:
            runExport(options, codePage);
            break;
        case ToolCommand::help:
            out << kToolUsage;
            break;
    }
}

// Engine messages can quote table bytes (a field name, a piece of a filter);
// those are turned into UTF-8 like every other text the tool prints, with
// control characters made visible, so a failure is always one line.
std::string printable(const std::string& message, engine::CodePage* codePage) {
    const std::string visible = visibleControlCharacters(message);
    // Text that is already UTF-8, such as words from the command line, is kept: converting it
    // again would garble its non-ASCII letters.
    if (isValidUtf8(visible)) {
        return visible;
    }
    if (codePage != nullptr) {
        return codePage->toUtf8(visible);
    }
    // With no code page to read them by, bytes above 0x7F each become a question mark.
    std::string ascii;
    for (char c : visible) {
        ascii += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
    return ascii;
}

}  // namespace

int runTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::unique_ptr<engine::CodePage> codePage;
    try {
        ToolOptions options = parseToolArguments(arguments);
        codePage = std::make_unique<engine::CodePage>(options.codePage);
        if (!codePage->holdsAscii()) {
            // Field names and filters would not be found in the table's bytes,
            // and the failure is not to be read in that code page either.
            codePage.reset();
            throw Exception(engine::asciiRefusal(options.codePage));
        }
        runCommand(options, *codePage, out);
        out.flush();
        return kExitSuccess;
    } catch (const UsageError& e) {
        err << kProgramName << ": " << printable(e.what(), nullptr) << "\n\n" << kToolUsage;
        return kExitUsage;
    } catch (const Exception& e) {
        out.flush();
        err << e.className() << ": " << printable(e.message(), codePage.get()) << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        out.flush();
        err << "Exception: " << printable(e.what(), codePage.get()) << '\n';
        return kExitFailure;
    }
}

}  // namespace quorvel::tools
